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

bool MatchesFolderMask(const std::string& name) {
    const std::string lower = AsciiLower(name);
    return EndsWith(lower, ".jpg") || EndsWith(lower, ".bmp") || EndsWith(lower, ".jpeg");
}

bool IsHidden(const std::string& name) {
    return !name.empty() && name.front() == '.';
}

}  // namespace

std::vector<std::string> ListFolderPictures(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(PathFromUtf8(folder))) {
        std::error_code error;
        if (!entry.is_regular_file(error)) continue;
        const std::string name = Utf8FromPath(entry.path().filename());
        if (!IsHidden(name) && MatchesFolderMask(name)) names.push_back(name);
    }
    // Case-insensitive order, as a sorted file list shows names; exact bytes break ties.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = AsciiLower(a), lb = AsciiLower(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

bool HasAcceptedDropExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string extension = AsciiLower(name.substr(dot));
    return extension == ".bmp" || extension == ".jpg" || extension == ".jpeg" || extension == ".png";
}

}  // namespace velquo
