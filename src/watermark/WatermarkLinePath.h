#pragma once

#include <string>
#include <string_view>

namespace velquo {

// The path the watermark run takes from a line of its list: what follows the line's first "." and
// the one byte after it, whole, however long. For a file entry that is the path after "NNN. ". A
// line without "." gives its text minus the first byte; a line that ends at its first "." or the
// byte after it gives an empty path. Help, link and result lines thus give paths that name no
// file, and the run passes over them.
std::string WatermarkLinePath(std::string_view line);

}  // namespace velquo
