#pragma once
// Fonts for the text tests: installed files read by path (Debian's fonts-wqy-zenhei for Chinese
// and Latin, fonts-dejavu-core for Latin alone), the same files under wine through its Z: drive,
// and a catalog of just those files, so a test's fonts do not depend on what else is installed.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "glyphs/FontCatalog.h"

namespace velquo::test {

// The installed file, or nothing when it is absent.
std::optional<std::string> ChineseFontFile();  // WenQuanYi Zen Hei (wqy-zenhei.ttc)
std::optional<std::string> LatinFontFile();    // DejaVu Sans (DejaVuSans.ttf), no Chinese

// Skips the running test when a font it needs is absent.
#define VELQUO_REQUIRE_FONT(var, finder)                     \
    const auto var##Found = ::velquo::test::finder();        \
    if (!var##Found)                                         \
        GTEST_SKIP() << #finder                              \
            " found no font (Debian's fonts-wqy-zenhei and " \
            "fonts-dejavu-core)";                            \
    const std::string var = *var##Found

// A catalog of the given files: named by the names their faces bear, offered for a character in
// the order given (when they have it); the default families those given, or the first file's.
class FixedFontCatalog : public FontCatalog {
public:
    explicit FixedFontCatalog(std::vector<std::string> files, std::vector<std::string> defaults = {})
        : files_(std::move(files)), defaults_(std::move(defaults)) {}
    std::optional<FontFile> FontNamed(std::string_view family) override;
    std::vector<FontFile> FontsFor(char32_t c) override;
    std::vector<std::string> DefaultFamilies() const override;

private:
    std::vector<std::string> files_;
    std::vector<std::string> defaults_;
};

}  // namespace velquo::test
