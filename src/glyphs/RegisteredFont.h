#pragma once
// An entry of Windows' lists of installed fonts (the registry's Fonts keys, the machine's and the
// user's): which families a file holds, by the entry's name, and where the file is.

#include <string>
#include <string_view>
#include <vector>

namespace velquo {

struct RegisteredFont {
    std::vector<std::string> Families;  // "SimSun", "NSimSun"
    std::string Path;                   // UTF-8
    bool Outline = true;                // TrueType or OpenType, not a bitmap or vector font
};

// The entry named name ("SimSun & NSimSun (TrueType)", "Segoe UI Bold (TrueType)") whose data is
// data: a file name in fontsFolder (the system's Fonts folder), or a full path (the user's own
// fonts). Fonts named by a kind other than TrueType or OpenType, or by a .fon or .fnt file, are
// not outline fonts.
RegisteredFont ParseRegisteredFont(std::string_view name, std::string_view data,
                                   std::string_view fontsFolder);

}  // namespace velquo
