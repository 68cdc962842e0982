#include "lists/FolderListing.h"

#include <algorithm>
#include <filesystem>

#include "files/Paths.h"
#include "text/AsciiCase.h"

namespace velquo {

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool MatchesFolderMask(const std::string& name, const FolderMask& mask) {
    const std::string lower = AsciiLower(name);
    return std::any_of(mask.begin(), mask.end(),
                       [&](const std::string& tail) { return EndsWith(lower, tail); });
}

bool IsHidden(const std::string& name) {
    return !name.empty() && name.front() == '.';
}

}  // namespace

const FolderMask& WindowFolderMask() {
    static const FolderMask mask = {".jpg", ".bmp", ".jpeg"};
    return mask;
}

std::vector<std::string> ListFolderPictures(const std::string& folder, const FolderMask& mask) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(PathFromUtf8(folder))) {
        std::error_code error;
        if (!entry.is_regular_file(error)) continue;
        const std::string name = Utf8FromPath(entry.path().filename());
        if (!IsHidden(name) && MatchesFolderMask(name, mask)) names.push_back(name);
    }
    // Case-insensitive order, as a sorted file list shows names; exact bytes break ties.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = AsciiLower(a), lb = AsciiLower(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

}  // namespace velquo
