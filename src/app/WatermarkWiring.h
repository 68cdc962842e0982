#pragma once
// The watermark tab's run from its button: the settings read from the tab's controls, the run
// over ListBox2, and the run button disabled while it works.

#include <memory>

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
    ~WatermarkWiring();

    // sBitBtn3Click. Errors pass to the caller (the window's general error report).
    void sBitBtn3Click();
    bool Busy() const { return busy_; }
    // The window is closing: the run ends after the picture it is making.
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
