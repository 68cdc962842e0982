#include "app/WatermarkWiring.h"

#include <optional>

#include "compress/BatchSettings.h"
#include "files/OutputFolder.h"
#include "files/Paths.h"
#include "lists/ListLock.h"
#include "report/CompletionReport.h"
#include "ui_Unit1.h"
#include "watermark/WatermarkPicture.h"

namespace velquo {

namespace {

// The path of a watermark list line: the text after its first "." and the byte after that.
std::string WatermarkLinePath(const std::string& line) {
    const size_t dot = line.find('.');
    if (dot == std::string::npos) return line.size() > 1 ? line.substr(1) : std::string();
    return dot + 2 <= line.size() ? line.substr(dot + 2) : std::string();
}

}  // namespace

WatermarkWiring::WatermarkWiring(ImageList& list, ReportPaths& reports, WindowServices services,
                                 Ui::TForm1& ui)
    : list_(list), reports_(reports), services_(services), ui_(ui) {}

WatermarkWiring::~WatermarkWiring() = default;

void WatermarkWiring::sBitBtn3Click() {
    if (busy_ || list_.Locked()) return;
    const std::string watermarkPath = TrimBlanks(ui_.sEdit2->text().toStdString());
    const std::string folderText = ui_.sEdit1->text().toStdString();
    if (folderText.empty()) {
        services_.dialogs.ShowInformation("保存目录不能为空，请先设置保存目录！", MessageCaption);
        return;
    }
    if (!FileExistsAt(watermarkPath)) {
        services_.dialogs.ShowInformation(MissingWatermarkMessage(watermarkPath), MessageCaption);
        return;
    }
    CreateOutputFolder(folderText);
    reports_.WatermarkReportPath = ReportFileIn(folderText);

    busy_ = true;
    stopRequested_ = false;
    ui_.sBitBtn3->setEnabled(false);
    struct Release {
        WatermarkWiring& run;
        ~Release() {
            run.busy_ = false;
            run.ui_.sBitBtn3->setEnabled(true);
        }
    } release{*this};
    std::optional<ListLock> lock(std::in_place, list_);

    const int count = list_.Count();
    for (int i = count - 1; i >= 0; --i) {
        services_.pump.HandlePendingMessages();
        if (stopRequested_) return;
        list_.SetCurrentLine(i);
        WatermarkSettings settings;
        settings.WatermarkPath = watermarkPath;
        settings.OutputFolder = WithTrailingSeparator(folderText);
        settings.OpacityIndex = ui_.sComboBox1->currentIndex();
        settings.Position = ui_.sComboBox3->currentIndex() + 1;
        WatermarkPicture(WatermarkLinePath(list_.Line(i)), settings);
        list_.Delete(i);
    }
    WriteCompletionReport(list_, folderText, count, reports_.WatermarkReportPath,
                          ReportServices{services_.shell, services_.pump, services_.clock});
}

}  // namespace velquo
