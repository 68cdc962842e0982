#pragma once
// Taking the GPS position out of the metadata blocks a picture carries, in place: no block changes
// its length, so nothing that points into it or counts it needs rewriting.

#include <cstdint>
#include <span>

namespace velquo {

// An EXIF TIFF block (from its "II"/"MM" header on): every GPS pointer (tag 0x8825) in IFD0, the
// Exif directory or IFD1 is taken out of its directory (the entries after it move up, the link to
// the next directory follows them, the 12 bytes freed at the end are zeroed) and the GPS directory
// it led to, with every value stored outside it, is overwritten with zeros. Nothing outside the
// block is read or written. Returns whether a pointer was found.
bool RemoveExifGps(std::span<uint8_t> tiffBlock);

// An XMP packet: every property of the EXIF namespace whose name starts with "GPS" (as an
// attribute or as an element, however the namespace's prefix is spelled) is overwritten with
// spaces, which XML takes as nothing. Returns whether one was found.
bool BlankXmpGps(std::span<uint8_t> packet);

// A Photoshop APP13 payload ("Photoshop 3.0\0" and its image resources): the EXIF (0x0422) and
// XMP (0x0424) resources within it treated as above. Returns whether anything was found.
bool RemoveResourceGps(std::span<uint8_t> payload);

// A JPEG APP1 payload (after the length field): an EXIF block ("Exif\0\0") or an XMP packet
// ("http://ns.adobe.com/xap/1.0/\0") treated as above; anything else is left alone.
bool RemoveApp1Gps(std::span<uint8_t> payload);

}  // namespace velquo
