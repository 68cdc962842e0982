#pragma once
// How files come into a list: the open dialog behind a browse button, and items dropped onto the
// window. The window and the command line share these.

#include <string>
#include <vector>

#include "lists/FolderListing.h"
#include "lists/ImageList.h"
#include "services/Dialogs.h"

namespace velquo {

// A dropped folder that could not be listed, and why. The later items of the drop are still added.
struct UnlistedFolder {
    std::string Folder;
    std::string Reason;
};

// Files chosen in the open dialog: ClearIfMarked with markers (ListMarkers() for the window), then
// one entry per file in the given order, with no test of its extension, then the pop-up items
// enabled. Nothing happens to a locked list. Returns whether anything was done.
bool AddChosenFiles(ImageList& list, const std::vector<std::string>& files,
                    const std::vector<std::string>& markers);

// Button11Click / sBitBtn2Click: shows the open dialog and adds what was chosen; a cancel leaves
// the list untouched.
void Browse(ImageList& list, Dialogs& dialogs);

// Dropped items, in the drop's order. Before every item: ClearIfMarked with markers (DropMarkers()
// of the list for the window). A folder adds the pictures directly in it (ListFolderPictures) as
// folder + separator + name, the folder written as dropped, and enables the pop-up items even when
// it held none. Any other item is added when its extension is accepted (HasAcceptedDropExtension)
// and passed over silently otherwise. Paths are taken whole, however long. Nothing happens to a
// locked list. folderMask says what a folder contributes (the window's own mask unless the
// command line's --formats says otherwise).
std::vector<UnlistedFolder> AddDroppedItems(ImageList& list, const std::vector<std::string>& items,
                                            const std::vector<std::string>& markers,
                                            const FolderMask& folderMask = WindowFolderMask());

// WMDropFiles for the list on the tab shown, with that list's drop markers.
std::vector<UnlistedFolder> AddDroppedItems(ImageList& list, const std::vector<std::string>& items);

}  // namespace velquo
