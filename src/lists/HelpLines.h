#pragma once
// The lines a list shows before any file is added: nine help lines, then the two link lines that
// start-up appends.

#include <string>
#include <vector>

#include "lists/ImageList.h"

namespace velquo {

// The ideographic space (U+3000) that starts help, link and result lines.
inline constexpr char IdeographicSpace[] = "　";

// The nine help lines of the list at window creation.
std::vector<std::string> HelpLines(ListKind kind);

// The two link lines: IdeographicSpace + each of the LinkTexts, unpacked.
std::vector<std::string> LinkLines();

// Appends the help lines, then the link lines, as the window's creation leaves each list.
void ShowStartupLines(ImageList& list);

}  // namespace velquo
