#pragma once
// One character at a time into GBK (code page 936), through the system's own converter
// (GbkEncoder_posix.cpp: iconv; GbkEncoder_windows.cpp: WideCharToMultiByte). Both give the same
// bytes for every character: glibc's GBK is the measure. Where Windows' code page 936 holds more
// (its user-defined areas, which it maps to the private-use code points U+E000 to U+E864 and
// U+F8F5), those characters count as lacking: the private-use area U+E000 to U+F8FF is never
// written in GBK, on any system, since what its code points stand for is private to their writer.

#include <memory>
#include <string>

namespace velquo {

class GbkEncoder {
public:
    // Throws std::runtime_error when the system has no GBK converter.
    GbkEncoder();
    ~GbkEncoder();
    GbkEncoder(const GbkEncoder&) = delete;
    GbkEncoder& operator=(const GbkEncoder&) = delete;

    // Appends the GBK bytes of codePoint (beyond ASCII, a valid scalar value) to out; false, with
    // out unchanged, for a character GBK lacks.
    bool Append(char32_t codePoint, std::string& out);

private:
    struct Converter;
    std::unique_ptr<Converter> converter_;
};

// Whether codePoint is in the basic plane's private-use area, never written in GBK.
constexpr bool IsPrivateUse(char32_t codePoint) {
    return codePoint >= 0xE000 && codePoint <= 0xF8FF;
}

}  // namespace velquo
