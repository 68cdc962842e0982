#include "report/ResultLineDoubleClick.h"

#include "report/CompletionReport.h"

namespace velquo {

bool OpenReportFromResultLine(const ImageList& list, const ReportPaths& reports, Shell& shell) {
    if (list.CurrentLine() == ImageList::NoLine) return false;
    const std::string& line = list.Line(list.CurrentLine());
    if (line.find(ReopenHint) == std::string::npos && line.find("请查看日志文件") == std::string::npos)
        return false;
    shell.OpenFile(reports.For(list.Kind()));
    return true;
}

}  // namespace velquo
