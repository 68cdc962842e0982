#include "cli/PathIntake.h"

#include <algorithm>
#include <filesystem>

#include "cli/Arguments.h"
#include "files/Paths.h"
#include "lists/FolderListing.h"
#include "lists/ImageEntry.h"
#include "lists/PictureIntake.h"

namespace velquo {

namespace fs = std::filesystem;

void AddCommandLinePaths(ImageList& list, const std::vector<std::string>& paths,
                         const FolderMask& folderMask) {
    const std::vector<std::string> noMarkers;
    for (const std::string& path : paths) {
        std::error_code error;
        if (!fs::is_directory(PathFromUtf8(path), error)) {
            AddChosenFiles(list, {path}, noMarkers);
            continue;
        }
        const std::vector<UnlistedFolder> unlisted = AddDroppedItems(list, {path}, noMarkers, folderMask);
        if (!unlisted.empty())
            throw UsageError("cannot list folder " + path + ": " + unlisted.front().Reason);
    }
}

std::vector<std::string> CollectPicturePaths(const std::vector<std::string>& paths,
                                             const FolderMask& folderMask) {
    ImageList list(ListKind::Compress);
    AddCommandLinePaths(list, paths, folderMask);
    std::vector<std::string> pictures;
    for (const std::string& line : list.Lines()) pictures.push_back(ImageEntryPath(line));
    return pictures;
}

namespace {

// The real subfolders directly in folder, hidden ones and links left out, sorted by name.
std::vector<std::string> Subfolders(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(PathFromUtf8(folder), error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        if (it->is_symlink(typeError) || !it->is_directory(typeError)) continue;
        const std::string name = Utf8FromPath(it->path().filename());
        if (!name.empty() && name.front() != '.') names.push_back(name);
    }
    if (error) throw UsageError("cannot list folder " + folder + ": " + error.message());
    std::sort(names.begin(), names.end());
    return names;
}

// The pictures of folder and, depth first, of its subfolders, bound for the mirroring folders.
void CollectTree(const std::string& folder, const std::string& outputFolder, const FolderMask& folderMask,
                 std::vector<SourcePicture>& pictures) {
    std::vector<std::string> names;
    try {
        names = ListFolderPictures(folder, folderMask);
    } catch (const fs::filesystem_error& error) {
        throw UsageError("cannot list folder " + folder + ": " + error.code().message());
    }
    const std::string prefix = WithTrailingSeparator(folder);
    for (const std::string& name : names) pictures.push_back({prefix + name, outputFolder});
    for (const std::string& sub : Subfolders(folder))
        CollectTree(prefix + sub, WithTrailingSeparator(outputFolder + sub), folderMask, pictures);
}

}  // namespace

std::vector<SourcePicture> CollectSourcePictures(const std::vector<std::string>& paths,
                                                 const std::string& outputFolder, bool recursive,
                                                 const FolderMask& folderMask) {
    const std::string out = WithTrailingSeparator(outputFolder);
    std::vector<SourcePicture> pictures;
    for (const std::string& path : paths) {
        std::error_code error;
        if (recursive && fs::is_directory(PathFromUtf8(path), error)) {
            CollectTree(path, out, folderMask, pictures);
            continue;
        }
        for (std::string& picture : CollectPicturePaths({path}, folderMask))
            pictures.push_back({std::move(picture), out});
    }
    return pictures;
}

}  // namespace velquo
