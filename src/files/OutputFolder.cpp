#include "files/OutputFolder.h"

#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "files/Paths.h"

namespace velquo {

namespace {

// A file system error as the code of the system the messages were written for. The error's
// portable meaning is taken, so the system's own numbering (errno, Windows' codes) does not matter.
int SystemErrorCode(const std::error_code& error) {
    const std::error_condition meaning = error.default_error_condition();
    if (meaning.category() != std::generic_category()) return error.value();
    switch (static_cast<std::errc>(meaning.value())) {
        case std::errc::no_such_file_or_directory:
        case std::errc::not_a_directory: return 3;  // path not found
        case std::errc::permission_denied:
        case std::errc::operation_not_permitted:
        case std::errc::read_only_file_system: return 5;  // access denied
        case std::errc::too_many_files_open:
        case std::errc::too_many_files_open_in_system: return 4;
        case std::errc::file_exists: return 183;         // already exists (as a file)
        case std::errc::no_space_on_device: return 112;  // disk full
        case std::errc::filename_too_long: return 206;
        default: return error.value();
    }
}

// The first character of the folder's names that the system does not allow in a name, or 0. What
// names no folder is passed over: the "\\?\" or "\\.\" that lets a Windows path run long, and a
// drive ("C:").
char ForbiddenCharacterIn(std::string_view folder) {
    for (const std::string_view prefix : {"\\\\?\\", "\\\\.\\"})
        if (folder.starts_with(prefix)) folder.remove_prefix(prefix.size());
    if (folder.size() >= 2 && folder[1] == ':' && std::isalpha(static_cast<unsigned char>(folder[0])))
        folder.remove_prefix(2);
    for (const char c : folder)
        if (c != '/' && c != '\\' && ForbiddenInNames(c)) return c;
    return 0;
}

// The words for a folder whose name holds such a character, in the style of the other file
// errors: the command line's, then the window's.
FolderError ForbiddenNameError(const std::string& folder, char c) {
    const std::string shown = c >= 32 ? std::string(1, c) : "a control character";
    return FolderError("cannot create the folder: its name holds " + shown +
                           ", which Windows does not allow in names (" +
                           std::string(WindowsForbiddenCharacters) + ")",
                       "无法创建保存文件夹“" + folder + "”：名称中含有 Windows 不允许使用的字符（" +
                           std::string(WindowsForbiddenCharacters) + "）。");
}

// The path without the separator it may end with ("a/b/" is "a/b").
std::filesystem::path WithoutTrailingSeparator(std::filesystem::path path) {
    if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    return path;
}

// The nearest level of a folder's path that is there (a folder, or a file in the way; empty when
// nothing of a relative path is), and the levels below it that are missing, the highest first.
struct FolderLevelsThere {
    std::filesystem::path There;
    std::vector<std::filesystem::path> Missing;
};

FolderLevelsThere LevelsThere(const std::filesystem::path& folder) {
    FolderLevelsThere levels;
    std::filesystem::path level = WithoutTrailingSeparator(folder);
    while (!level.empty()) {
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(level, error))) {
            levels.There = level;
            break;
        }
        levels.Missing.insert(levels.Missing.begin(), level);
        if (!level.has_relative_path() || level.parent_path() == level) break;
        level = level.parent_path();
    }
    return levels;
}

bool IsFileInTheWay(const std::filesystem::path& level) {
    std::error_code error;
    return !level.empty() && !std::filesystem::is_directory(level, error);
}

// Why a level could not be made, in the command line's plain words.
std::string WhyNotMade(const std::error_code& error) {
    const std::error_condition meaning = error.default_error_condition();
    if (meaning.category() == std::generic_category()) {
        switch (static_cast<std::errc>(meaning.value())) {
            case std::errc::permission_denied:
            case std::errc::operation_not_permitted: return "permission denied";
            case std::errc::read_only_file_system: return "the disk is read-only";
            case std::errc::no_space_on_device: return "the disk is full";
            case std::errc::filename_too_long: return "the name is too long";
            case std::errc::file_exists:
            case std::errc::not_a_directory: return "a file of that name is there";
            default: break;
        }
    }
    return error.message();
}

FolderError LevelNotMade(const std::filesystem::path& level, const std::string& why) {
    return FolderError("cannot create the folder " + Utf8FromPath(level) + ": " + why);
}

// The command line's rule: every missing level, from the highest down.
void CreateEveryLevel(const std::filesystem::path& folder) {
    const FolderLevelsThere levels = LevelsThere(folder);
    if (IsFileInTheWay(levels.There)) throw LevelNotMade(levels.There, "a file of that name is there");
    for (const std::filesystem::path& level : levels.Missing) {
        std::error_code error;
        if (std::filesystem::create_directory(level, error) || !error) continue;
        if (std::error_code again; std::filesystem::is_directory(level, again)) continue;  // made meanwhile
        throw LevelNotMade(level, WhyNotMade(error));
    }
}

// The window's words for a folder it cannot make at one level, in the words of its other folder
// messages: a parent that is missing, or a file where a folder should be. Empty otherwise: the
// system's error says it.
std::string WindowWordsFor(const std::string& folder, const std::filesystem::path& path) {
    const FolderLevelsThere levels = LevelsThere(path);
    const std::string head = "无法创建保存文件夹“" + folder + "”：";
    if (IsFileInTheWay(levels.There))
        return head + "“" + Utf8FromPath(levels.There) + "”是一个文件，不是文件夹。";
    if (levels.Missing.size() > 1)
        return head + "上一级文件夹“" + Utf8FromPath(WithoutTrailingSeparator(path).parent_path()) +
               "”不存在，请手动创建文件夹。";
    return {};
}
}  // namespace

std::string SystemErrorText(int code) {
    switch (code) {
        case 2: return "File not found";
        case 3: return "Invalid filename";
        case 4: return "Too many open files";
        case 5: return "File access denied";
        case 100: return "Read beyond end of file";
        case 101: return "Disk full";
        case 106: return "Invalid numeric input";
        default: return "I/O error " + std::to_string(code);
    }
}

void CreateOutputFolder(const std::string& folder, FolderLevels levels) {
    const std::filesystem::path path = PathFromUtf8(folder);
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return;
    // Such a name is refused before it is tried: the system would say no more than "invalid", and
    // a colon could name a stream of another file instead of a folder.
    if (const char c = ForbiddenCharacterIn(folder)) throw ForbiddenNameError(folder, c);
    if (levels == FolderLevels::Every) return CreateEveryLevel(path);
    if (!std::filesystem::create_directory(path, error) && error)
        throw FolderError(SystemErrorText(SystemErrorCode(error)), WindowWordsFor(folder, path));
    if (!error && !std::filesystem::is_directory(path, error))
        throw FolderError(SystemErrorText(SystemErrorCode(std::make_error_code(std::errc::file_exists))),
                          WindowWordsFor(folder, path));
}

}  // namespace velquo
