#pragma once
// What must hold for any bytes handed to the newer formats' readers: the header gives a size
// within the budget or an ImagingError; every row of a small picture reads or the reader fails
// with an ImagingError; the profile, the EXIF and the container probe never fail at all.

#include <cstdint>
#include <span>
#include <vector>

#include "PictureChecks.h"
#include "Require.h"
#include "imaging/io/ByteSource.h"
#include "exif/ContainerMetadata.h"
#include "imaging/io/Status.h"

namespace velquo::fuzz {

template <typename Reader>
void ReadEveryRow(Reader& reader) {
    Require(reader.Width() > 0 && reader.Height() > 0, "a picture's header gives a size");
    Require(int64_t{reader.Width()} * reader.Height() <= MaxRasterPixels, "the size is within the budget");
    // Larger pictures are legitimate and only slow the fuzzer down.
    if (int64_t{reader.Width()} * reader.Height() > FuzzPixelLimit) return;
    std::vector<uint32_t> row(static_cast<size_t>(reader.Width()));
    for (int y = 0; y < reader.Height(); ++y) reader.ReadRow(row.data());
}

// reader made from the bytes, its rows read; then the metadata paths over the same bytes.
template <typename Reader>
void CheckNewerFormat(std::span<const uint8_t> bytes) {
    try {
        Reader reader(bytes);
        (void)reader.Profile();
        ReadEveryRow(reader);
    } catch (const ImagingError&) {
    }
    (void)ReadContainerMetadata(MemoryByteSource(bytes));
}

}  // namespace velquo::fuzz
