#include "lists/ListCommands.h"

#include "lists/ImageEntry.h"
#include "text/AsciiCase.h"

namespace velquo {

bool AppendEntry(ImageList& list, std::string_view path) {
    if (list.Locked()) return false;
    list.Append(ImageEntry(list.Count() + 1, path));
    return true;
}

void DeleteSelected(ImageList& list) {
    if (list.Locked() || list.CurrentLine() == ImageList::NoLine || list.Empty()) return;
    for (int i = 0; i < list.Count();) {
        if (list.IsSelected(i))
            list.Delete(i);
        else
            ++i;
    }
    for (int j = 0; j < list.Count(); ++j) list.Replace(j, ImageEntry(j + 1, ImageEntryPath(list.Line(j))));
}

void ClearAll(ImageList& list) {
    if (!list.Locked()) list.Clear();
}

void SelectAllLines(ImageList& list) {
    // Selecting changes no line, so it is open also while a job holds the list.
    for (int i = 0; i < list.Count(); ++i) list.SetSelected(i, true);
}

int FindLineStartingWith(const ImageList& list, std::string_view text) {
    const std::string wanted = AsciiLower(text);
    for (int i = 0; i < list.Count(); ++i)
        if (AsciiLower(list.Line(i)).rfind(wanted, 0) == 0) return i;
    return ImageList::NoLine;
}

void ListKeyPress(ImageList& list, char typed) {
    if (typed == '.') DeleteSelected(list);
}

void ListDeleteShortcut(ImageList& list) {
    if (list.PopupItemsEnabled()) DeleteSelected(list);
}

void ListKeyDown(ImageList& list, int virtualKey, bool ctrlDown) {
    if (virtualKey == VirtualKeyA && ctrlDown) SelectAllLines(list);
}

}  // namespace velquo
