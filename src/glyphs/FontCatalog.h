#pragma once
// The fonts installed on the system, found by family name or by a character they hold: through
// fontconfig on Linux, through the registry's font lists (the machine's and the user's own) on
// Windows.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquo {

struct FontFile {
    std::string Path;  // UTF-8
    int Index = 0;     // the face within a collection (.ttc)
    bool operator==(const FontFile&) const = default;
};

class FontCatalog {
public:
    virtual ~FontCatalog() = default;

    // The installed outline font one of whose family names (in any language the font gives) is
    // family, letter case and blanks aside; nothing when none is.
    virtual std::optional<FontFile> FontNamed(std::string_view family) = 0;

    // Installed outline fonts that hold the character c, or may: the best first. Callers check.
    virtual std::vector<FontFile> FontsFor(char32_t c) = 0;

    // The families that stand in when no font is named, the first installed one taken: fonts
    // that hold Chinese.
    virtual std::vector<std::string> DefaultFamilies() const = 0;
};

// The system's own catalog.
std::unique_ptr<FontCatalog> SystemFontCatalog();

// The font lookup library built in, with its version, for `velquo --version --verbose`; empty
// where the system's own lists serve.
std::string FontLookupLibrary();

}  // namespace velquo
