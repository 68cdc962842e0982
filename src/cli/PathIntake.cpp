#include "cli/PathIntake.h"

#include <filesystem>

#include "cli/Arguments.h"
#include "files/Paths.h"
#include "lists/ImageEntry.h"
#include "lists/PictureIntake.h"

namespace velquo {

void AddCommandLinePaths(ImageList& list, const std::vector<std::string>& paths) {
    const std::vector<std::string> noMarkers;
    for (const std::string& path : paths) {
        std::error_code error;
        if (!std::filesystem::is_directory(PathFromUtf8(path), error)) {
            AddChosenFiles(list, {path}, noMarkers);
            continue;
        }
        const std::vector<UnlistedFolder> unlisted = AddDroppedItems(list, {path}, noMarkers);
        if (!unlisted.empty())
            throw UsageError("cannot list folder " + path + ": " + unlisted.front().Reason);
    }
}

std::vector<std::string> CollectPicturePaths(const std::vector<std::string>& paths) {
    ImageList list(ListKind::Compress);
    AddCommandLinePaths(list, paths);
    std::vector<std::string> pictures;
    for (const std::string& line : list.Lines()) pictures.push_back(ImageEntryPath(line));
    return pictures;
}

}  // namespace velquo
