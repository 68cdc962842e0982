#pragma once
// The watermark tab's wiring: its browse button, output folder and mark picture, the run over
// ListBox2 with the tab's controls as its settings, the run button disabled while it works, and a
// way to end it when the window closes.
// Beside the tab's own controls, a button opens the dialog of the mark's other choices (a text,
// sizes, tiles), kept between runs; a label says what the mark is.

#include "app/DigitFilter.h"
#include "app/WindowServices.h"
#include "lists/ImageList.h"
#include "report/ReportPaths.h"
#include "watermark/MarkChoices.h"

class QLabel;
class QPushButton;

namespace Ui {
class TForm1;
}

namespace velquo {

class WatermarkWiring {
public:
    WatermarkWiring(ImageList& list, ReportPaths& reports, WindowServices services, Ui::TForm1& ui);

    // The tab's handlers, as the window's of the same names call them. Errors pass to the caller
    // (the window's general error report).
    void sBitBtn2Click();
    void sEdit1Click();
    void sEdit2Click();
    void sBitBtn3Click();
    // Opens the dialog of the mark's other choices; what is confirmed there is kept.
    void MoreSettingsClick();
    const MarkChoices& Choices() const { return choices_; }
    void SetChoices(const MarkChoices& choices);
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
    MarkChoices choices_;
    QPushButton* moreButton_ = nullptr;
    QLabel* summary_ = nullptr;
    DigitFilter digits_;
};

}  // namespace velquo
