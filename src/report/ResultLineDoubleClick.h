#pragma once

#include "lists/ImageList.h"
#include "report/ReportPaths.h"
#include "services/Shell.h"

namespace velquo {

// The first test of ListBox1DblClick and ListBox2DblClick: when the list's current line holds
// " (双击这里查看)" or "请查看日志文件", opens the report of that list's own job and returns true.
// Returns false for any other line, or with no current line, so the link rules come next.
bool OpenReportFromResultLine(const ImageList& list, const ReportPaths& reports, Shell& shell);

}  // namespace velquo
