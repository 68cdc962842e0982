#include "report/CompletionReport.h"

#include <filesystem>

#include "files/FileIo.h"
#include "files/Paths.h"
#include "lists/HelpLines.h"
#include "report/GbkText.h"
#include "report/ReportTemplate.h"
#include "text/PackedText.h"
#include "text/PackedTexts.h"

namespace velquo {

std::vector<std::string> ResultLines(const std::string& reportFile) {
    return {
        "",
        std::string(ResultHeading),
        IdeographicSpace + reportFile + std::string(ReopenHint),
        "",
        "",
        "⊕官方网站",
        UnpackText(packed::SiteEntryText),
    };
}

std::string ReportBytes(std::string_view pathText, int32_t count, std::string_view timeText) {
    std::string text;
    for (const std::string& line : FillReportTemplate(pathText, count, timeText)) text += line + "\r\n";
    return GbkForHtml(text);
}

void WriteCompletionReport(ImageList& list, std::string_view pathText, int32_t count,
                           const std::string& reportFile, const ReportServices& services) {
    const std::string bytes = ReportBytes(pathText, count, services.clock.LocalDateTimeText());
    const std::filesystem::path path = PathFromUtf8(reportFile);
    WriteFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));

    list.SetPopupItemsEnabled(false);
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        services.pump.Pause(20);
        services.shell.OpenFile(reportFile);
    }
    services.pump.Pause(20);
    for (std::string& line : ResultLines(reportFile)) list.Append(std::move(line));
}

}  // namespace velquo
