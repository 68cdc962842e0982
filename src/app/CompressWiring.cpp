#include "app/CompressWiring.h"

#include <QCoreApplication>
#include <QSettings>

#include "app/CompressMoreDialog.h"
#include "app/CompressMoreSettings.h"
#include "app/FolderPicker.h"
#include "app/MoreChoicesSummary.h"
#include "app/Platform.h"
#include "app/SizeItems.h"
#include "compress/CompressBatch.h"
#include "compress/Thread.h"
#include "lists/PictureIntake.h"
#include "ui_Unit1.h"

namespace velquo {

CompressWiring::CompressWiring(ImageList& list, ReportPaths& reports, WindowServices services,
                               MainThread& mainThread, Ui::TForm1& ui,
                               std::function<void(std::exception_ptr)> onError)
    : list_(list), services_(services), ui_(ui) {
    ui_.Edit3->setText(QString::fromStdString(DefaultFolderRoot() + "Velquo"));
    ui_.ComboBox1->lineEdit()->setMaxLength(4);
    ui_.ComboBox3->lineEdit()->setMaxLength(3);
    ui_.sComboBox4->lineEdit()->setMaxLength(5);
    for (QComboBox* box : {ui_.ComboBox1, ui_.ComboBox2, ui_.ComboBox3, ui_.sComboBox4}) {
        box->installEventFilter(&digits_);
        if (box->lineEdit()) box->lineEdit()->installEventFilter(&digits_);
    }
    batch_ = std::make_unique<CompressBatch>(
        list_, reports,
        BatchServices{mainThread, services_.dialogs, services_.shell, services_.pump, services_.clock},
        BatchEvents{.ButtonsEnabled =
                        [this](bool enabled) {
                            ui_.Button11->setEnabled(enabled);
                            ui_.Button1->setEnabled(enabled);
                        },
                    .WorkerStarted = {},
                    .WorkerEnded = {},
                    .FinishFailed = std::move(onError)});
    // The further choices as last confirmed; the tab's own controls keep their start-up values.
    QSettings remembered;
    more_ = LoadMoreChoices(remembered);
    ShowMoreChoices();
}

CompressWiring::~CompressWiring() = default;

bool CompressWiring::Busy() const {
    return batch_->Busy();
}

CompressControls CompressWiring::Controls() const {
    return CompressControls{.OutputFolderText = ui_.Edit3->text().toStdString(),
                            .QualityText = ui_.ComboBox3->currentText().toStdString(),
                            .SizeUnitIndex = ui_.ComboBox2->currentIndex(),
                            .SizeText = ui_.ComboBox1->currentText().toStdString(),
                            .SizeLimitOn = ui_.sCheckBox1->isChecked(),
                            .SizeLimitText = ui_.sComboBox4->currentText().toStdString(),
                            .More = more_};
}

void CompressWiring::Button11Click() {
    Browse(list_, services_.dialogs);
}

void CompressWiring::Button1Click() {
    batch_->Button1Click(Controls());
}

void CompressWiring::Edit3Click() {
    PickFolderInto(*ui_.Edit3, services_.dialogs);
}

void CompressWiring::ComboBox2Change() {
    const SizeItems sizes = SizeItemsFor(ui_.ComboBox2->currentIndex());
    ui_.ComboBox1->clear();
    ui_.ComboBox1->addItems(sizes.Items);
    ui_.ComboBox1->setCurrentIndex(sizes.Selected);
}

// The size limit's value can be changed only while the limit is on.
void CompressWiring::sCheckBox1Click() {
    ui_.sComboBox4->setEnabled(ui_.sCheckBox1->isChecked());
}

void CompressWiring::sBitBtn5Click() {
    CompressMoreDialog dialog(ui_.sTabSheet2->window());
    dialog.SetChoices(more_);
    if (dialog.exec() == QDialog::Accepted) SetMoreChoices(dialog.Choices());
}

void CompressWiring::SetMoreChoices(const MoreCompressChoices& choices) {
    more_ = choices;
    QSettings remembered;
    SaveMoreChoices(remembered, more_);
    ShowMoreChoices();
}

void CompressWiring::ShowMoreChoices() {
    const QString summary = MoreChoicesSummary(more_);
    const QString line = "更多设置：" + summary;
    ui_.sLabel18->setText(
        ui_.sLabel18->fontMetrics().elidedText(line, Qt::ElideRight, ui_.sLabel18->width()));
    ui_.sLabel18->setToolTip(line);
    ui_.sLabel18->setVisible(!summary.isEmpty());
    QFont font = ui_.sBitBtn5->font();
    font.setBold(!summary.isEmpty());
    ui_.sBitBtn5->setFont(font);
}

void CompressWiring::StopAndWaitForWorkers() {
    batch_->StopNewGroups();
    // The hooks of the workers still alive need this thread; user input waits meanwhile.
    while (MyThread::AliveCount() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    MyThread::WaitUntilNoneAlive();
}

}  // namespace velquo
