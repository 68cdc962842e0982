#include "watermark/WatermarkRun.h"

#include "compress/BatchSettings.h"
#include "files/OutputFolder.h"
#include "files/Paths.h"
#include "lists/ListLock.h"
#include "report/CompletionReport.h"
#include "watermark/WatermarkLinePath.h"
#include "watermark/WatermarkPicture.h"

namespace velquo {

std::optional<WatermarkRunSettings> StartWatermarkRun(WatermarkControls& controls, ReportPaths& reports,
                                                      Dialogs& dialogs) {
    WatermarkRunSettings settings;
    settings.WatermarkPath = TrimBlanks(controls.WatermarkPathText());
    settings.FolderText = controls.OutputFolderText();
    if (settings.FolderText.empty()) {
        dialogs.ShowInformation(EmptyFolderMessage, MessageCaption);
        return std::nullopt;
    }
    settings.OutputFolder = WithTrailingSeparator(settings.FolderText);
    if (!FileExistsAt(settings.WatermarkPath)) {
        dialogs.ShowInformation(MissingWatermarkMessage(settings.WatermarkPath), MessageCaption);
        return std::nullopt;
    }
    CreateOutputFolder(settings.OutputFolder);
    reports.WatermarkReportPath = ReportFileIn(settings.OutputFolder);
    return settings;
}

std::optional<std::string> WatermarkListLine(ImageList& list, int index, const WatermarkRunSettings& settings,
                                             WatermarkControls& controls) {
    list.SetCurrentLine(index);
    const std::string sourcePath = WatermarkLinePath(list.Line(index));
    std::optional<std::string> output;
    if (FileExistsAt(sourcePath)) {
        WatermarkSettings picture;
        picture.WatermarkPath = settings.WatermarkPath;
        picture.OutputFolder = settings.OutputFolder;
        picture.OpacityIndex = controls.OpacityIndex();
        picture.Position = controls.PositionIndex() + 1;
        picture.RenderToSrgb = settings.RenderToSrgb;
        output = WatermarkPicture(sourcePath, picture);
    }
    list.Delete(index);
    return output;
}

bool RunWatermark(ImageList& list, ReportPaths& reports, WatermarkControls& controls,
                  const WatermarkServices& services) {
    if (list.Locked()) return false;
    const ListLock lock(list);
    const std::optional<WatermarkRunSettings> settings =
        StartWatermarkRun(controls, reports, services.dialogs);
    if (!settings) return false;

    // Every line counts, whatever it holds; the lock keeps the count and the positions true.
    const int count = list.Count();
    for (int index = count - 1; index >= 0; --index) {
        services.pump.HandlePendingMessages();
        WatermarkListLine(list, index, *settings, controls);
    }
    WriteCompletionReport(list, settings->FolderText, count, reports.WatermarkReportPath,
                          ReportServices{services.shell, services.pump, services.clock});
    return true;
}

}  // namespace velquo
