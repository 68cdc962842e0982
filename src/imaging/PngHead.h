#pragma once
// The chunks of a PNG before its pixel data: all that telling its size, its colour profile and
// its interlacing needs, read without the rest of a file that may be large.

#include <cstdint>
#include <vector>

#include "imaging/ByteSource.h"

namespace velquo {

// Text and other chunks before the pixel data are not worth more than this in memory; a profile
// beyond it is not seen.
inline constexpr uint64_t MaxPngHeadBytes = uint64_t{64} << 20;

// The bytes from the signature up to and including the header of the first IDAT (or IEND) chunk;
// the whole file when it has neither, up to MaxPngHeadBytes.
std::vector<uint8_t> ReadPngHead(const ByteSource& source);

}  // namespace velquo
