#pragma once
// Whether a HEIF container turns its primary image: an 'irot' (rotation) or 'imir' (mirror)
// property associated with the primary item. libheif applies both when it decodes, but before
// version 1.18 it does not say whether there were any; the answer decides whether an EXIF
// orientation tag beside the picture still describes the decoded rows.

#include "imaging/ByteSource.h"

namespace velquo {

// Reads the file's 'meta' box (at most MaxHeifMetaBytes) and looks through its 'pitm', 'ipco' and
// 'ipma' boxes. False for anything it cannot read; never throws for damaged data.
bool HeifPrimaryItemIsTransformed(const ByteSource& source) noexcept;

// A 'meta' box holds item descriptions and properties, kilobytes in real files; a larger one is
// not read for this.
inline constexpr uint64_t MaxHeifMetaBytes = uint64_t{16} << 20;

}  // namespace velquo
