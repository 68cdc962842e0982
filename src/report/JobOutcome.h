#pragma once
// What became of a job's pictures beyond the count written: the ones that failed, with their
// reason, the damaged ones that were written as far as they could be decoded, and the ones whose
// source was kept, being smaller than their output. The report and
// the result lines name them; with nothing in either, both read as they always have.

#include <string>
#include <string_view>
#include <vector>

#include "imaging/io/Status.h"

namespace velquo {

struct PictureFailure {
    std::string SourcePath;
    Status Reason = Status::GenericError;
    int SystemError = 0;         // the system's error code (errno) behind it, 0 for none
    std::string Detail;          // the error's own text where it says more than the status, else empty
    std::string ReportReason{};  // the report's words where ChineseReason's would mislead, else empty
};

struct JobOutcome {
    std::vector<PictureFailure> Failed;
    std::vector<std::string> Damaged;  // source paths, written all the same
    // Source paths whose own bytes were written, the output being larger (never larger).
    std::vector<std::string> NeverLargerKept{};
};

// How the report names a damaged source.
inline constexpr std::string_view DamagedNote = "图片已损坏，已尽量处理";
// How it names a source kept in place of a larger output.
inline constexpr std::string_view NeverLargerReportNote = "保留原图：原图更小";

// The reason for a failed picture in plain Chinese words, without the status name.
std::string_view ChineseReason(Status status);

}  // namespace velquo
