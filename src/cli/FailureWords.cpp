#include "cli/FailureWords.h"

#include <cerrno>
#include <cstring>

namespace velquo {

namespace {

// The system's error in words; the common ones shorter than the C library says them.
std::string SystemWords(int code, std::string_view fallback) {
    switch (code) {
        case 0: return std::string(fallback);
        case ENOENT: return "no such file";
        case EACCES:
        case EPERM: return "permission denied";
        case EISDIR: return "is a folder";
        default: return std::strerror(code);
    }
}

std::string WithDetail(std::string words, const std::string& detail) {
    if (!detail.empty()) words += ": " + detail;
    return words;
}

std::string Words(const PictureFailure& failure) {
    switch (failure.Reason) {
        case Status::FileNotFound: return "cannot read: " + SystemWords(failure.SystemError, "no such file");
        case Status::AccessDenied:
            return "cannot read: " + SystemWords(failure.SystemError, "permission denied");
        case Status::UnknownImageFormat: return "not a JPEG, BMP, PNG, HEIF, AVIF, WebP or TIFF picture";
        case Status::GenericError:
            // A detail names what the file holds that stopped the decoder (too many scans, rows missing).
            return failure.Detail.empty() ? "damaged picture data, nothing could be decoded"
                                          : "cannot decode: " + failure.Detail;
        case Status::OutOfMemory: return "too large: not enough memory to decode it";
        case Status::Win32Error:
            return failure.Detail.empty() ? "cannot write the output file" : "cannot write " + failure.Detail;
        case Status::InvalidParameter:
            return failure.Detail.empty() ? "cannot be made at this size" : failure.Detail;
        case Status::ValueOverflow: return WithDetail("the target size is out of range", failure.Detail);
        case Status::Aborted: return failure.Detail.empty() ? "not started" : failure.Detail;
        default: return WithDetail("failed", failure.Detail);
    }
}

}  // namespace

std::string FailureWords(const PictureFailure& failure) {
    return Words(failure) + " (" + std::string(StatusName(failure.Reason)) + ")";
}

std::string ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return caught.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace velquo
