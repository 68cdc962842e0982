#pragma once
// Never larger: the source's own bytes, written in place of an output that would have been larger
// than them, where the two show the same picture.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "exif/CarriedMetadata.h"
#include "imaging/colour/ColourPlan.h"

namespace velquo {

// What to write instead of output (a JPEG stream as it would be written): the source's bytes,
// with strip applied to its metadata segments, when they are fewer than output's and the source
// is a JPEG of output's pixel size with one or three components whose colour profiles would not
// render (so its pixels are the ones output was made from). Nothing otherwise, and for a source
// that cannot be read. The caller sees to the rest: the same orientation, a source read without
// damage, an output of the same format.
std::optional<std::vector<uint8_t>> NeverLargerSource(const std::string& sourcePath,
                                                      std::span<const uint8_t> output, StripMetadata strip,
                                                      ProfileHandling profiles);

}  // namespace velquo
