#pragma once
// A JPEG file's own metadata segments treated as an output's would be, leaving every other byte
// as it stands: for a source kept in place of an output that would have been larger.

#include <cstdint>
#include <optional>
#include <vector>

#include "exif/CarriedMetadata.h"

namespace velquo {

// jpeg with strip applied to its segments before the first scan: All drops every APP1 (EXIF,
// XMP), APP13 (IPTC) and COM segment; Gps takes the position out of each EXIF and XMP APP1 and of
// the IPTC segment's resources (GpsRemoval), and drops the extension segments of a large XMP
// packet, which may hold the rest of it. Colour profiles (APP2), JFIF, Adobe and every table stay.
// None when the segments cannot be walked to a scan.
std::optional<std::vector<uint8_t>> StripJpegMetadata(std::vector<uint8_t> jpeg, StripMetadata strip);

}  // namespace velquo
