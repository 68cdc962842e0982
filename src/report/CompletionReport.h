#pragma once
// The step both jobs end with: the report written into the job's output folder and opened, the
// list's pop-up items disabled and the result lines shown.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lists/ImageList.h"
#include "report/JobOutcome.h"
#include "services/Clock.h"
#include "services/MessagePump.h"
#include "services/Shell.h"

namespace velquo {

// The desktop services the completion step uses.
struct ReportServices {
    Shell& shell;
    MessagePump& pump;
    Clock& clock;
};

// The text of result line 2, held by every finished job's list; a marker of result lines.
inline constexpr std::string_view ResultHeading = "⊕处理完毕，详情请查看日志文件！";
// The end of result line 3, after the report's path.
inline constexpr std::string_view ReopenHint = " (双击这里查看)";

// The seven result lines for a report file; when pictures failed, one more after the heading
// ("⊕M张图片未能处理，详情请查看日志文件！"), which reopens the report like the heading does, and
// likewise one when sources were kept in place of larger outputs (KeptResultLine).
std::vector<std::string> ResultLines(const std::string& reportFile, int failedCount = 0, int keptCount = 0);

// The result line that tells how many sources were kept.
std::string KeptResultLine(int keptCount);

// The result line that tells how many pictures failed.
std::string FailedResultLine(int failedCount);

// The lines the report adds after its summary line: the failed pictures, each with its path and
// reason, the damaged ones and the kept ones. None when the outcome names no picture.
std::vector<std::string> OutcomeLines(const JobOutcome& outcome);

// The report's bytes: the filled template with the outcome's lines after the summary, in GBK,
// every line followed by CR LF, no byte-order mark. count is the number of pictures written.
std::string ReportBytes(std::string_view pathText, int32_t count, std::string_view timeText,
                        const JobOutcome& outcome = {});

// Writes the report for pathText, count (the pictures written) and outcome to reportFile,
// replacing it in one step; disables the list's pop-up items; when the file exists, opens it
// through the shell; appends the result lines. The list may be locked by the calling job: this is
// the job's own step. A failure to write throws FileError before the list is touched.
void WriteCompletionReport(ImageList& list, std::string_view pathText, int32_t count,
                           const std::string& reportFile, const ReportServices& services,
                           const JobOutcome& outcome = {});

}  // namespace velquo
