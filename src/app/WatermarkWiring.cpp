#include "app/WatermarkWiring.h"

#include "ui_Unit1.h"
#include "watermark/WatermarkRun.h"

namespace velquo {

namespace {

// The watermark tab's controls as the run reads them.
class TabControls : public WatermarkControls {
public:
    explicit TabControls(Ui::TForm1& ui) : ui_(ui) {}
    std::string OutputFolderText() override { return ui_.sEdit1->text().toStdString(); }
    std::string WatermarkPathText() override { return ui_.sEdit2->text().toStdString(); }
    int OpacityIndex() override { return ui_.sComboBox1->currentIndex(); }
    int PositionIndex() override { return ui_.sComboBox3->currentIndex(); }

private:
    Ui::TForm1& ui_;
};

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
    : list_(list), reports_(reports), services_(services), ui_(ui) {}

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

    TabControls controls(ui_);
    StoppablePump pump(services_.pump, stopRequested_);
    try {
        RunWatermark(list_, reports_, controls,
                     WatermarkServices{services_.dialogs, services_.shell, pump, services_.clock});
    } catch (const RunStopped&) {
    }
}

}  // namespace velquo
