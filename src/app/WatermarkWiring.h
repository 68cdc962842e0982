#pragma once
// The watermark tab's run from its button: the run over ListBox2 with the tab's controls as its
// settings, the run button disabled while it works, and a way to end it when the window closes.

#include "app/WindowServices.h"
#include "lists/ImageList.h"
#include "report/ReportPaths.h"

namespace Ui {
class TForm1;
}

namespace velquo {

class WatermarkWiring {
public:
    WatermarkWiring(ImageList& list, ReportPaths& reports, WindowServices services, Ui::TForm1& ui);

    // sBitBtn3Click. Errors pass to the caller (the window's general error report).
    void sBitBtn3Click();
    bool Busy() const { return busy_; }
    // The window is closing: a run in progress ends before its next picture, without a report.
    // Pictures are written in one piece, so none is left half-written.
    void Stop() { stopRequested_ = true; }

private:
    ImageList& list_;
    ReportPaths& reports_;
    WindowServices services_;
    Ui::TForm1& ui_;
    bool busy_ = false;
    bool stopRequested_ = false;
};

}  // namespace velquo
