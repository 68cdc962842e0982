#include "report/CompletionReport.h"

#include <filesystem>

#include "files/FileIo.h"
#include "files/Paths.h"
#include "lists/HelpLines.h"
#include "report/GbkText.h"
#include "report/HtmlText.h"
#include "report/ReportTemplate.h"
#include "text/Numbers.h"
#include "text/PackedText.h"
#include "text/PackedTexts.h"

namespace velquo {

namespace {

// A path as report text: escaped, and a line break in it kept inside its line.
std::string PathInReport(std::string_view path) {
    std::string out;
    for (const char c : EscapeHtml(path)) {
        if (c == '\r')
            out += "&#13;";
        else if (c == '\n')
            out += "&#10;";
        else
            out += c;
    }
    return out;
}

}  // namespace

std::string FailedResultLine(int failedCount) {
    return "⊕" + FormatNumber(failedCount) + "张图片未能处理，详情请查看日志文件！";
}

std::string KeptResultLine(int keptCount) {
    return "⊕" + FormatNumber(keptCount) + "张图片保留了原图（原图更小），详情请查看日志文件！";
}

std::vector<std::string> ResultLines(const std::string& reportFile, int failedCount, int keptCount) {
    std::vector<std::string> lines = {
        "",
        std::string(ResultHeading),
        IdeographicSpace + reportFile + std::string(ReopenHint),
        "",
        "",
        "⊕官方网站",
        UnpackText(packed::SiteEntryText),
    };
    if (keptCount > 0) lines.insert(lines.begin() + 2, KeptResultLine(keptCount));
    if (failedCount > 0) lines.insert(lines.begin() + 2, FailedResultLine(failedCount));
    return lines;
}

std::vector<std::string> OutcomeLines(const JobOutcome& outcome) {
    std::vector<std::string> lines;
    if (!outcome.Failed.empty()) {
        lines.push_back("<br/>");
        lines.push_back("<b>共" + FormatNumber(static_cast<int32_t>(outcome.Failed.size())) +
                        "张图片未能处理：</b><br/>");
        for (const PictureFailure& failure : outcome.Failed)
            lines.push_back(PathInReport(failure.SourcePath) + "　" +
                            (failure.ReportReason.empty() ? std::string(ChineseReason(failure.Reason))
                                                          : failure.ReportReason) +
                            " (" + std::string(StatusName(failure.Reason)) + ")<br/>");
    }
    if (!outcome.Damaged.empty()) {
        lines.push_back("<br/>");
        for (const std::string& path : outcome.Damaged)
            lines.push_back(PathInReport(path) + "　" + std::string(DamagedNote) + "<br/>");
    }
    if (!outcome.NeverLargerKept.empty()) {
        lines.push_back("<br/>");
        for (const std::string& path : outcome.NeverLargerKept)
            lines.push_back(PathInReport(path) + "　" + std::string(NeverLargerReportNote) + "<br/>");
    }
    return lines;
}

std::string ReportBytes(std::string_view pathText, int32_t count, std::string_view timeText,
                        const JobOutcome& outcome) {
    std::vector<std::string> lines = FillReportTemplate(pathText, count, timeText);
    const std::vector<std::string> added = OutcomeLines(outcome);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(SummaryLineIndex) + 1, added.begin(),
                 added.end());
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return GbkForHtml(text);
}

void WriteCompletionReport(ImageList& list, std::string_view pathText, int32_t count,
                           const std::string& reportFile, const ReportServices& services,
                           const JobOutcome& outcome) {
    const std::string bytes = ReportBytes(pathText, count, services.clock.LocalDateTimeText(), outcome);
    const std::filesystem::path path = PathFromUtf8(reportFile);
    WriteFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));

    list.SetPopupItemsEnabled(false);
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        services.pump.Pause(20);
        services.shell.OpenFile(reportFile);
    }
    services.pump.Pause(20);
    for (std::string& line : ResultLines(reportFile, static_cast<int>(outcome.Failed.size()),
                                         static_cast<int>(outcome.NeverLargerKept.size())))
        list.Append(std::move(line));
}

}  // namespace velquo
