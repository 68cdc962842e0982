#pragma once
// Failures of the imaging layer, named as the drawing library of the original platform names them,
// so that messages read "Gdiplus Error: FileNotFound" and the like.

#include <stdexcept>
#include <string>
#include <string_view>

namespace velquo {

enum class Status {
    Ok,
    GenericError,
    InvalidParameter,
    OutOfMemory,
    ObjectBusy,
    InsufficientBuffer,
    NotImplemented,
    Win32Error,
    WrongState,
    Aborted,
    FileNotFound,
    ValueOverflow,
    AccessDenied,
    UnknownImageFormat,
    FontFamilyNotFound,
    FontStyleNotFound,
    NotTrueTypeFont,
    UnsupportedGdiplusVersion,
    GdiplusNotInitialized,
    PropertyNotFound,
    PropertyNotSupported,
};

std::string_view StatusName(Status status);

// what() is "Gdiplus Error: " + the status name, then ": " + detail when there is one (what the
// file holds that made it fail, where the status alone would not tell).
class ImagingError : public std::runtime_error {
public:
    explicit ImagingError(Status status);
    ImagingError(Status status, std::string_view detail);
    Status status() const { return status_; }

private:
    Status status_;
};

}  // namespace velquo
