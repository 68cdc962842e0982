#pragma once
// An EXIF block (from its TIFF header on) written from entries: IFD0 and the directories its
// pointer tags lead to, each sorted by tag, values of more than 4 bytes after their directory on
// even offsets, as the EXIF standard lays them out.

#include <cstdint>
#include <vector>

#include "exif/TiffDirectory.h"

namespace velquo {

struct ExifDirectories {
    std::vector<TiffEntry> Ifd0;
    std::vector<TiffEntry> Exif;     // pointed to by IFD0's 0x8769 when not empty
    std::vector<TiffEntry> Interop;  // pointed to by the Exif directory's 0xA005 when not empty
    std::vector<TiffEntry> Gps;      // pointed to by IFD0's 0x8825 when not empty
};

// The block in the given byte order (the entries' values must already be in it). The pointer tags
// are made here and must not be among the entries.
std::vector<uint8_t> WriteExifBlock(const ExifDirectories& directories, bool bigEndian);

// A value of one SHORT, one LONG, or one RATIONAL, in the given byte order.
TiffEntry ShortEntry(uint16_t tag, uint16_t value, bool bigEndian);
TiffEntry LongEntry(uint16_t tag, uint32_t value, bool bigEndian);
TiffEntry RationalEntry(uint16_t tag, uint32_t numerator, uint32_t denominator, bool bigEndian);
// Four bytes of type UNDEFINED (ExifVersion, FlashpixVersion, ComponentsConfiguration).
TiffEntry UndefinedEntry(uint16_t tag, const uint8_t (&bytes)[4]);

}  // namespace velquo
