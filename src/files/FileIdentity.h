#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace velquo {

// What tells one file from every other while both exist: the volume it is on and its number
// there. Two paths with one identity name one file (another spelling, a link, a hard link, a name
// that differs only in letter case on a disk that ignores it).
struct FileIdentity {
    uint64_t Volume = 0;
    uint64_t File = 0;
    auto operator<=>(const FileIdentity&) const = default;
};

// The identity of the file at path, links followed; nothing when no file is there or it cannot
// be looked at (FileIdentity_posix.cpp: device and inode; FileIdentity_windows.cpp: volume serial
// number and file index).
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path);

}  // namespace velquo
