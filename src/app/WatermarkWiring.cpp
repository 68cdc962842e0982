#include "app/WatermarkWiring.h"

#include <QLabel>
#include <QPushButton>

#include "app/FolderPicker.h"
#include "app/Platform.h"
#include "app/WatermarkMoreSettings.h"
#include "app/WatermarkSettingsStore.h"
#include "compress/BatchSettings.h"
#include "files/FileIo.h"
#include "lists/ImageEntry.h"
#include "lists/PictureIntake.h"
#include "ui_Unit1.h"
#include "watermark/WatermarkPicture.h"
#include "watermark/WatermarkRun.h"

namespace velquo {

namespace {

// The watermark tab's controls as the run reads them.
class TabControls : public WatermarkControls {
public:
    TabControls(Ui::TForm1& ui, const MarkChoices& choices) : ui_(ui), choices_(choices) {}
    std::string OutputFolderText() override { return ui_.sEdit1->text().toStdString(); }
    std::string WatermarkPathText() override { return ui_.sEdit2->text().toStdString(); }
    int OpacityIndex() override { return ui_.sComboBox1->currentIndex(); }
    int PositionIndex() override { return ui_.sComboBox3->currentIndex(); }
    MarkOptions Options() override { return OptionsOf(choices_); }

private:
    Ui::TForm1& ui_;
    const MarkChoices& choices_;
};

// The first line of the list that names a picture which is there.
std::string FirstListedPicture(const ImageList& list) {
    for (const std::string& line : list.Lines())
        if (IsImageEntry(line))
            if (std::string path = ImageEntryPath(line); FileExistsAt(path)) return path;
    return {};
}

// Ends the run from inside its pause between pictures once the window is closing: the run lets
// the error pass, its list lock is released, and the wiring takes the error back.
struct RunStopped {};

class StoppablePump : public MessagePump {
public:
    StoppablePump(MessagePump& pump, const bool& stop) : pump_(pump), stop_(stop) {}
    void HandlePendingMessages() override {
        pump_.HandlePendingMessages();
        if (stop_) throw RunStopped{};
    }
    void Wait(int milliseconds) override { pump_.Wait(milliseconds); }

private:
    MessagePump& pump_;
    const bool& stop_;
};

}  // namespace

WatermarkWiring::WatermarkWiring(ImageList& list, ReportPaths& reports, WindowServices services,
                                 Ui::TForm1& ui)
    : list_(list), reports_(reports), services_(services), ui_(ui), choices_(LoadMarkChoices()) {
    const std::string root = DefaultFolderRoot();
    ui_.sEdit1->setText(QString::fromStdString(root + "Velquo"));
    ui_.sEdit2->setText(QString::fromStdString(root + "1.png"));
    ui_.sComboBox1->installEventFilter(&digits_);
    ui_.sComboBox3->installEventFilter(&digits_);
    // In the tab's free room left of its buttons, clear of the share button that may show there.
    moreButton_ = new QPushButton("文字/平铺…", ui_.sTabSheet1);
    moreButton_->setObjectName("WatermarkMoreButton");
    moreButton_->setGeometry(70, 277, 84, 27);
    moreButton_->setFocusPolicy(Qt::TabFocus);
    moreButton_->setToolTip("文字水印、随照片缩放、边距和平铺，带预览");
    summary_ = new QLabel(ui_.sTabSheet1);
    summary_->setObjectName("WatermarkMarkSummary");
    summary_->setGeometry(160, 283, 146, 16);
    summary_->setText(QString::fromStdString(ChoicesSummary(choices_)));
    QObject::connect(moreButton_, &QPushButton::clicked, moreButton_, [this] { MoreSettingsClick(); });
}

void WatermarkWiring::SetChoices(const MarkChoices& choices) {
    choices_ = choices;
    SaveMarkChoices(choices_);
    summary_->setText(QString::fromStdString(ChoicesSummary(choices_)));
}

void WatermarkWiring::MoreSettingsClick() {
    const PreviewSubject subject{FirstListedPicture(list_), TrimBlanks(ui_.sEdit2->text().toStdString()),
                                 ui_.sComboBox3->currentIndex() + 1, ui_.sComboBox1->currentIndex()};
    WatermarkMoreSettings dialog(choices_, subject, ui_.sTabSheet1->window());
    if (dialog.exec() == QDialog::Accepted) SetChoices(dialog.Choices());
}

void WatermarkWiring::sBitBtn2Click() {
    Browse(list_, services_.dialogs);
}

void WatermarkWiring::sEdit1Click() {
    PickFolderInto(*ui_.sEdit1, services_.dialogs);
}

void WatermarkWiring::sEdit2Click() {
    const std::vector<std::string> chosen = services_.dialogs.OpenPictures();
    if (chosen.empty()) return;
    ui_.sEdit2->setText(QString::fromStdString(chosen.front()));
    ui_.sEdit2->end(false);
}

void WatermarkWiring::sBitBtn3Click() {
    if (busy_) return;
    busy_ = true;
    stopRequested_ = false;
    ui_.sBitBtn3->setEnabled(false);
    struct Release {
        WatermarkWiring& wiring;
        ~Release() {
            wiring.busy_ = false;
            wiring.ui_.sBitBtn3->setEnabled(true);
        }
    } release{*this};

    TabControls controls(ui_, choices_);
    StoppablePump pump(services_.pump, stopRequested_);
    try {
        RunWatermark(list_, reports_, controls,
                     WatermarkServices{services_.dialogs, services_.shell, pump, services_.clock});
    } catch (const RunStopped&) {
    }
}

}  // namespace velquo
