#include "lists/PictureIntake.h"

#include <filesystem>

#include "files/Paths.h"
#include "lists/FolderListing.h"
#include "lists/FormatNames.h"
#include "lists/ListCommands.h"
#include "lists/ListMarkers.h"

namespace velquo {

namespace {

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(PathFromUtf8(path), error);
}

}  // namespace

bool AddChosenFiles(ImageList& list, const std::vector<std::string>& files,
                    const std::vector<std::string>& markers) {
    if (list.Locked()) return false;
    ClearIfMarked(list, markers);
    for (const std::string& file : files) AppendEntry(list, file);
    list.SetPopupItemsEnabled(true);
    list.ScrollToEnd();
    return true;
}

void Browse(ImageList& list, Dialogs& dialogs) {
    if (list.Locked()) return;
    const std::vector<std::string> chosen = dialogs.OpenPictures();
    if (chosen.empty()) return;
    AddChosenFiles(list, chosen, ListMarkers());
}

std::vector<UnlistedFolder> AddDroppedItems(ImageList& list, const std::vector<std::string>& items,
                                            const std::vector<std::string>& markers,
                                            const FolderMask& folderMask) {
    std::vector<UnlistedFolder> unlisted;
    if (list.Locked()) return unlisted;
    for (const std::string& item : items) {
        ClearIfMarked(list, markers);
        if (IsFolder(item)) {
            std::vector<std::string> names;
            try {
                names = ListFolderPictures(item, folderMask);
            } catch (const std::filesystem::filesystem_error& error) {
                unlisted.push_back({item, error.code().message()});
                continue;
            }
            for (const std::string& name : names) AppendEntry(list, item + PathSeparator + name);
            list.SetPopupItemsEnabled(true);
            list.ScrollToEnd();
        } else if (HasAcceptedDropExtension(item)) {
            AppendEntry(list, item);
            list.SetPopupItemsEnabled(true);
            list.ScrollToEnd();
        }
    }
    return unlisted;
}

std::vector<UnlistedFolder> AddDroppedItems(ImageList& list, const std::vector<std::string>& items) {
    return AddDroppedItems(list, items, DropMarkers(list.Kind()));
}

}  // namespace velquo
