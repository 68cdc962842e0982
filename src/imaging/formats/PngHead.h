#pragma once
// The chunks of a PNG before its pixel data that matter before its rows are read: all that
// telling its size and its colour profile needs, read without the rest of a file that may be large.

#include <cstdint>
#include <vector>

#include "imaging/io/ByteSource.h"

namespace velquo {

// The signature, the IHDR chunk, the first iCCP chunk and the header of the first IDAT (or IEND)
// chunk, in the file's order; every other chunk before the pixel data is left out, so what is kept
// stays small whatever text or unknown chunks come first. The chunks are walked once, through a
// buffer, however many there are. A file with neither IDAT nor IEND gives the chunks it holds.
std::vector<uint8_t> ReadPngHead(const ByteSource& source);

}  // namespace velquo
