#include "support/TestFonts.h"

#include <gtest/gtest.h>

#include "files/Paths.h"
#include "glyphs/FontFace.h"

namespace velquo::test {

namespace {

std::optional<std::string> Installed(const char* path) {
    std::error_code error;
    if (std::filesystem::is_regular_file(PathFromUtf8(path), error)) return std::string(path);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ChineseFontFile() {
    return Installed("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");
}

std::optional<std::string> LatinFontFile() {
    return Installed("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

std::optional<FontFile> FixedFontCatalog::FontNamed(std::string_view family) {
    const FreeTypeLibrary library;
    for (const std::string& file : files_) {
        const FontFace first(library, FontFile{file, 0});
        for (int index = 0; index < first.FaceCount(); ++index) {
            const FontFace face(library, FontFile{file, index});
            for (const std::string& name : face.Names())
                if (SameFontName(name, family)) return FontFile{file, index};
        }
    }
    return std::nullopt;
}

std::vector<FontFile> FixedFontCatalog::FontsFor(char32_t c) {
    const FreeTypeLibrary library;
    std::vector<FontFile> found;
    for (const std::string& file : files_)
        if (FontFace(library, FontFile{file, 0}).HasCharacter(c)) found.push_back({file, 0});
    return found;
}

std::vector<std::string> FixedFontCatalog::DefaultFamilies() const {
    if (!defaults_.empty() || files_.empty()) return defaults_;
    const FreeTypeLibrary library;
    return {FontFace(library, FontFile{files_.front(), 0}).Names().front()};
}

}  // namespace velquo::test
