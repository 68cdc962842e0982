#pragma once
// The metadata a TIFF keeps among the tags of its first directory, in the forms a JPEG carries:
//  - EXIF: IFD0's descriptive tags (ImageDescription, Make, Model, Software, DateTime, Artist,
//    HostComputer, Copyright, the XP tags, the resolution), its Exif and GPS directories and the
//    Exif directory's interoperability one, tag for tag with their values as stored and in the
//    file's byte order. Orientation says 1, since the TIFF's orientation is applied to the rows;
//    the Exif directory gets the picture's pixel size (the compressed output's, once carried) and
//    the tags a JPEG's EXIF requires where the TIFF lacks them (resolution 72 dpi, the
//    YCbCr positioning and components of a JPEG, the EXIF and Flashpix versions, the colour
//    space). The structure of the TIFF's own pixels (sizes, strips, compression, samples, its
//    profile and any other directory) stays behind. A TIFF without a descriptive tag, an Exif or a
//    GPS directory has no EXIF to carry.
//  - IPTC: the Photoshop image resources (tag 34377) and the IPTC-NAA record (tag 33723), as the
//    resources of a JPEG's APP13 segment, the record among them as resource 0x0404.
// A TIFF's XMP (tag 700) is not carried, as a JPEG's XMP packet is not.

#include <cstdint>
#include <vector>

#include "imaging/io/ByteSource.h"

namespace velquo {

struct TiffMetadata {
    std::vector<uint8_t> Exif;                // from the TIFF header on; empty when there is none
    std::vector<uint8_t> PhotoshopResources;  // "8BIM" resources; empty when there are none
};

// Reads a classic TIFF's first directory (a BigTIFF gives nothing). Nothing for what cannot be
// read; never throws.
TiffMetadata ReadTiffMetadata(const ByteSource& source) noexcept;

}  // namespace velquo
