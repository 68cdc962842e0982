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
// file holds that made it fail, where the status alone would not tell). The system's error code
// (errno) or text that led to it, where there is one, goes along for messages that explain it in
// words; a detail goes along as that text.
class ImagingError : public std::runtime_error {
public:
    explicit ImagingError(Status status, int systemError = 0, std::string systemText = {});
    ImagingError(Status status, std::string_view detail);
    Status status() const { return status_; }
    int SystemError() const { return systemError_; }
    const std::string& SystemText() const { return systemText_; }

private:
    Status status_;
    int systemError_;
    std::string systemText_;
};

}  // namespace velquo
