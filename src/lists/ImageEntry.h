#pragma once
// The text of a file entry: EntryPrefix(n) + n + ". " + path, n being the line's 1-based position
// when the line was written ("007. ", "042. ", "100. ", "1000. ").

#include <cstdint>
#include <string>
#include <string_view>

namespace velquo {

// "00" for n 1 to 9, "0" for 10 to 99, empty from 100 on.
std::string_view EntryPrefix(int32_t n);

// The entry line for position n and path.
std::string ImageEntry(int32_t n, std::string_view path);

// True for a line written as a file entry: a number, ". " and a path.
bool IsImageEntry(std::string_view line);

// The path of an entry line: everything after its first ". ", whole, however long (a path cut
// short would name another file). A line without ". " is returned whole.
std::string ImageEntryPath(std::string_view line);

}  // namespace velquo
