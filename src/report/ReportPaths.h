#pragma once

#include <string>
#include <string_view>

#include "lists/ListKind.h"

namespace velquo {

// The report's file name in a job's output folder.
inline constexpr std::string_view ReportFileName = "图片说明.html";

// folder, a separator unless it ends with one, and ReportFileName.
std::string ReportFileIn(const std::string& folder);

// The report files of the last compression batch and the last watermark run; empty until the
// first job of the kind, each set by its job when it starts and kept until the next one. The
// window owns one for the whole run.
struct ReportPaths {
    std::string ReportPath;
    std::string WatermarkReportPath;

    // The report of the job that works on a list of that kind.
    const std::string& For(ListKind kind) const {
        return kind == ListKind::Compress ? ReportPath : WatermarkReportPath;
    }
};

}  // namespace velquo
