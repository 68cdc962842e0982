#include "watermark/WatermarkRun.h"

#include <algorithm>
#include <cerrno>

#include "compress/BatchSettings.h"
#include "files/FileIo.h"
#include "files/OutputFolder.h"
#include "files/Paths.h"
#include "glyphs/TextMarkError.h"
#include "lists/ImageEntry.h"
#include "lists/ListLock.h"
#include "report/CompletionReport.h"
#include "watermark/WatermarkLinePath.h"
#include "watermark/WatermarkOutputName.h"
#include "watermark/WatermarkPicture.h"

namespace velquo {

std::optional<WatermarkRunSettings> StartWatermarkRun(WatermarkControls& controls, ReportPaths& reports,
                                                      Dialogs& dialogs, const ImageList& list,
                                                      FolderLevels levels) {
    WatermarkRunSettings settings;
    settings.WatermarkPath = TrimBlanks(controls.WatermarkPathText());
    settings.FolderText = controls.OutputFolderText();
    if (settings.FolderText.empty()) {
        dialogs.ShowInformation(EmptyFolderMessage, MessageCaption);
        return std::nullopt;
    }
    settings.OutputFolder = WithTrailingSeparator(settings.FolderText);
    const MarkOptions options = controls.Options();
    if (options.Kind == MarkKind::Picture && !FileExistsAt(settings.WatermarkPath)) {
        dialogs.ShowInformation(MissingWatermarkMessage(settings.WatermarkPath), MessageCaption);
        return std::nullopt;
    }
    settings.MarkToDraw = controls.PreparedMark();
    if (!settings.MarkToDraw) {
        try {
            settings.MarkToDraw = std::make_shared<Mark>(options, settings.WatermarkPath);
        } catch (const TextMarkError& error) {
            dialogs.ShowInformation(error.ChineseText(), MessageCaption);
            return std::nullopt;
        }
    }
    CreateOutputFolder(settings.OutputFolder, levels);
    reports.WatermarkReportPath = ReportFileIn(settings.OutputFolder);
    std::vector<std::string> sources;
    for (const std::string& line : list.Lines()) sources.push_back(WatermarkLinePath(line));
    settings.Plan = std::make_shared<OutputPlan>(sources, [&](size_t i) -> std::optional<std::string> {
        if (!FileExistsAt(sources[i])) return std::nullopt;
        return WatermarkOutputPath(sources[i], settings.OutputFolder);
    });
    return settings;
}

namespace {

// The output planned for line index; for a file that came after the start, one claimed now.
std::string OutputOfLine(const WatermarkRunSettings& settings, int index, const std::string& sourcePath) {
    const size_t line = static_cast<size_t>(index);
    if (settings.Plan && line < settings.Plan->Size() && settings.Plan->OutputOf(line))
        return *settings.Plan->OutputOf(line);
    const std::string wanted = WatermarkOutputPath(sourcePath, settings.OutputFolder);
    return settings.Plan ? settings.Plan->ClaimLate(wanted) : wanted;
}

bool IsRepeatLine(const WatermarkRunSettings& settings, int index) {
    const size_t line = static_cast<size_t>(index);
    return settings.Plan && line < settings.Plan->Size() && settings.Plan->IsRepeat(line) &&
           settings.Plan->OutputOf(line);
}

}  // namespace

std::optional<std::string> WatermarkListLine(ImageList& list, int index, const WatermarkRunSettings& settings,
                                             WatermarkControls& controls, JobOutcome* outcome) {
    list.SetCurrentLine(index);
    const std::string sourcePath = WatermarkLinePath(list.Line(index));
    std::optional<std::string> output;
    if (IsRepeatLine(settings, index)) {
        output = OutputOfLine(settings, index, sourcePath);  // made for the line above that names it
    } else if (FileExistsAt(sourcePath)) {
        WatermarkSettings picture;
        picture.WatermarkPath = settings.WatermarkPath;
        picture.OutputFolder = settings.OutputFolder;
        picture.OpacityIndex = controls.OpacityIndex();
        picture.Position = controls.PositionIndex() + 1;
        picture.RenderToSrgb = settings.RenderToSrgb;
        picture.MarkToDraw = settings.MarkToDraw;
        DecodeNotes notes;
        output = WatermarkPicture(sourcePath, picture, OutputOfLine(settings, index, sourcePath), &notes);
        if (outcome && notes.Damaged) outcome->Damaged.push_back(sourcePath);
    } else if (outcome && IsImageEntry(list.Line(index))) {
        outcome->Failed.push_back(PictureFailure{sourcePath, Status::FileNotFound, ENOENT, {}});
    }
    list.Delete(index);
    return output;
}

bool RunWatermark(ImageList& list, ReportPaths& reports, WatermarkControls& controls,
                  const WatermarkServices& services) {
    if (list.Locked()) return false;
    const ListLock lock(list);
    const std::optional<WatermarkRunSettings> settings =
        StartWatermarkRun(controls, reports, services.dialogs, list);
    if (!settings) return false;

    // The lock keeps the count and the positions true.
    const int count = list.Count();
    int written = 0;
    JobOutcome outcome;
    for (int index = count - 1; index >= 0; --index) {
        services.pump.HandlePendingMessages();
        if (WatermarkListLine(list, index, *settings, controls, &outcome)) ++written;
    }
    // Lines are taken from the bottom up; the report names them in the list's order.
    std::reverse(outcome.Failed.begin(), outcome.Failed.end());
    std::reverse(outcome.Damaged.begin(), outcome.Damaged.end());
    WriteCompletionReport(list, settings->FolderText, written, reports.WatermarkReportPath,
                          ReportServices{services.shell, services.pump, services.clock}, outcome);
    return true;
}

}  // namespace velquo
