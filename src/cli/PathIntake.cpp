#include "cli/PathIntake.h"

#include <filesystem>

#include "cli/Arguments.h"
#include "files/Paths.h"
#include "lists/FolderListing.h"

namespace velquo {

std::vector<std::string> CollectPicturePaths(const std::vector<std::string>& paths) {
    std::vector<std::string> pictures;
    for (const std::string& path : paths) {
        std::error_code error;
        if (!std::filesystem::is_directory(PathFromUtf8(path), error)) {
            pictures.push_back(path);
            continue;
        }
        try {
            for (const std::string& name : ListFolderPictures(path)) pictures.push_back(path + PathSeparator + name);
        } catch (const std::filesystem::filesystem_error& listing) {
            throw UsageError("cannot list folder " + path + ": " + listing.code().message());
        }
    }
    return pictures;
}

}  // namespace velquo
