#pragma once
// What makes a written file durable, which each system does its own way (DurableFile_posix.cpp,
// DurableFile_windows.cpp): the data synced before the file is put in place, the replacement
// itself made to last.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <system_error>

namespace velquo {

// This process's id, to make names no other process makes.
unsigned CurrentProcessId();

// Writes bytes to file, a new file just opened for writing, syncs them to the disk and closes it.
// Returns an errno, 0 when all is written and synced; the file is closed either way.
int WriteSyncAndClose(std::FILE* file, std::span<const uint8_t> bytes);

// Puts the file at from in place of the one at to (replacing it when present) and makes the
// change last past a power cut; the system's error when it cannot.
std::error_code ReplaceDurably(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace velquo
