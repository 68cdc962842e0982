#pragma once
// The user's editing commands on an image list. Those that change lines leave a locked list (one a
// job is working through) unchanged.

#include <string_view>

#include "lists/ImageList.h"

namespace velquo {

// Appends ImageEntry(n, path) with n = the number of lines now in the list + 1, whatever kind of
// lines they are. Returns false, adding nothing, when the list is locked.
bool AppendEntry(ImageList& list, std::string_view path);

// Deletes the selected lines and rewrites every remaining line with the number of its position
// (also when nothing was selected). Does nothing without a current line or on an empty list.
void DeleteSelected(ImageList& list);

// Clear all (N2Click, MenuItem2Click): removes every line; the pop-up items stay as they are.
void ClearAll(ImageList& list);

// Selects every line, of every kind; the current line stays where it is.
void SelectAllLines(ImageList& list);

// Type-to-find: the first line, from the top, that begins with text in any ASCII letter case, or
// NoLine.
int FindLineStartingWith(const ImageList& list, std::string_view text);

// Key rules of both lists. A typed "." deletes the selected lines whether or not the pop-up items
// are enabled; the Delete key is the delete item's shortcut and acts only while the items are
// enabled; Ctrl+A selects every line.
inline constexpr int VirtualKeyA = 65;
void ListKeyPress(ImageList& list, char typed);
void ListDeleteShortcut(ImageList& list);
void ListKeyDown(ImageList& list, int virtualKey, bool ctrlDown);

}  // namespace velquo
