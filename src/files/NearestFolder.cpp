#include "files/NearestFolder.h"

#include <filesystem>

#include "files/Paths.h"

namespace velquo {

std::string NearestExistingFolder(std::string_view path) {
    std::filesystem::path folder = PathFromUtf8(path);
    while (!folder.empty()) {
        std::error_code error;
        if (std::filesystem::is_directory(folder, error)) return Utf8FromPath(folder);
        if (!folder.has_relative_path() || folder.parent_path() == folder) break;
        folder = folder.parent_path();
    }
    return {};
}

}  // namespace velquo
