#include "exif/CopyExif.h"

namespace velquo {

void CopyExif(const std::string&, const std::string&) noexcept {}

}  // namespace velquo
