#pragma once
// The compress tab's wiring: the batch over ListBox1 with the tab's controls read once as its
// settings, the tab's buttons, boxes and output folder, and the further choices of "更多设置…",
// kept between runs and told in the tab's note while any is on. Errors pass to the caller (the
// window's general error report); the batch's own late errors go to onError.
//
// What a run takes is gathered in one place (Controls()), so that a further choice of the dialog
// reaches the batch without touching the tab's handlers.

#include <exception>
#include <functional>
#include <memory>

#include "app/DigitFilter.h"
#include "app/WindowServices.h"
#include "compress/BatchSettings.h"
#include "lists/ImageList.h"
#include "report/ReportPaths.h"
#include "services/MainThread.h"

class QWidget;

namespace Ui {
class TForm1;
}

namespace velquo {

class CompressBatch;

class CompressWiring {
public:
    CompressWiring(ImageList& list, ReportPaths& reports, WindowServices services, MainThread& mainThread,
                   Ui::TForm1& ui, std::function<void(std::exception_ptr)> onError);
    ~CompressWiring();

    // The tab's handlers, as the window's of the same names call them.
    void Button11Click();
    void Button1Click();
    void Edit3Click();
    void ComboBox2Change();
    void sCheckBox1Click();
    // "更多设置…": the dialog of the further choices; what it confirms is remembered and shown.
    void sBitBtn5Click();

    const MoreCompressChoices& MoreChoices() const { return more_; }
    // Takes choices as the dialog's confirmation does: remembered, shown on the tab.
    void SetMoreChoices(const MoreCompressChoices& choices);

    bool Busy() const;
    // The window is closing: no later group starts, and the workers still alive end with their
    // hooks run (which needs this thread's event loop meanwhile).
    void StopAndWaitForWorkers();

private:
    // The tab's controls and the further choices as Button1Click hands them to the batch.
    CompressControls Controls() const;
    // The note above the size and quality boxes and the button's weight say whether any further
    // choice is on, so that no cropped or WebP output comes as a surprise.
    void ShowMoreChoices();

    ImageList& list_;
    WindowServices services_;
    Ui::TForm1& ui_;
    std::unique_ptr<CompressBatch> batch_;
    MoreCompressChoices more_;
    DigitFilter digits_;
};

}  // namespace velquo
