#include "cli/StartChoice.h"

#include <filesystem>
#include <system_error>

#include "cli/CommandLine.h"
#include "files/Paths.h"

namespace velquo {

namespace {

namespace fs = std::filesystem;

// An absolute path without a trailing separator, as a drop gives it; a folder's pictures are then
// listed as folder + separator + name with one separator.
std::string DropStylePath(const std::string& word) {
    std::error_code error;
    fs::path path = fs::absolute(PathFromUtf8(word), error);
    if (error) path = PathFromUtf8(word);
    std::string text = Utf8FromPath(path.lexically_normal());
    while (text.size() > 1 && text.back() == fs::path::preferred_separator && text[text.size() - 2] != ':')
        text.pop_back();
    return text;
}

// A word the user meant as a path: it exists, or it has a folder part or an extension.
bool LooksLikePath(const std::string& word) {
    std::error_code error;
    if (fs::exists(PathFromUtf8(word), error)) return true;
    return word.find_first_of("/\\.") != std::string::npos;
}

StartChoice WindowWith(std::vector<std::string>::const_iterator first,
                       std::vector<std::string>::const_iterator last) {
    StartChoice choice;
    for (auto word = first; word != last; ++word) choice.OpenPaths.push_back(DropStylePath(*word));
    return choice;
}

}  // namespace

StartChoice ChooseStart(const std::vector<std::string>& args) {
    if (args.empty()) return {};
    const std::string& first = args.front();
    if (first == "--") return WindowWith(args.begin() + 1, args.end());
    if (IsCommandWord(first) || first.rfind('-', 0) == 0 || !LooksLikePath(first))
        return StartChoice{.Window = false, .OpenPaths = {}};
    return WindowWith(args.begin(), args.end());
}

}  // namespace velquo
