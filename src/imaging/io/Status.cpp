#include "imaging/io/Status.h"

#include <array>
#include <utility>

namespace velquo {

std::string_view StatusName(Status status) {
    static constexpr std::array<std::string_view, 21> Names = {
        "Ok",
        "GenericError",
        "InvalidParameter",
        "OutOfMemory",
        "ObjectBusy",
        "InsufficientBuffer",
        "NotImplemented",
        "Win32Error",
        "WrongState",
        "Aborted",
        "FileNotFound",
        "ValueOverflow",
        "AccessDenied",
        "UnknownImageFormat",
        "FontFamilyNotFound",
        "FontStyleNotFound",
        "NotTrueTypeFont",
        "UnsupportedGdiplusVersion",
        "GdiplusNotInitialized",
        "PropertyNotFound",
        "PropertyNotSupported",
    };
    const auto index = static_cast<size_t>(status);
    return index < Names.size() ? Names[index] : "GenericError";
}

ImagingError::ImagingError(Status status, int systemError, std::string systemText)
    : std::runtime_error("Gdiplus Error: " + std::string(StatusName(status))),
      status_(status),
      systemError_(systemError),
      systemText_(std::move(systemText)) {}

ImagingError::ImagingError(Status status, std::string_view detail)
    : std::runtime_error("Gdiplus Error: " + std::string(StatusName(status)) + ": " + std::string(detail)),
      status_(status),
      systemError_(0),
      systemText_(detail) {}

}  // namespace velquo
