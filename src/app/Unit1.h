#pragma once
// The main window, Form1: it puts together the look (WindowLook), each tab's wiring (CompressWiring,
// WatermarkWiring), the two lists, the about page and the share panel, and routes the window's
// events to them. Every handler is a few lines; each runs inside Guarded, so an error leaving it
// becomes the general error report and the window goes on.

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/QtMainThread.h"
#include "app/StartupFacts.h"
#include "app/WindowServices.h"
#include "compress/BatchSettings.h"
#include "lists/ImageList.h"
#include "report/ReportPaths.h"

namespace Ui {
class TForm1;
}

namespace velquo {

class CompressWiring;
class WatermarkWiring;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // openWith: the pictures and folders the program was started with ("Open with"), added to
    // the compress list as a drop adds them, once the start-up steps are done.
    TForm1(WindowServices services, const StartupFacts& facts, const std::vector<std::string>& openWith = {},
           QWidget* parent = nullptr);
    ~TForm1() override;

    ImageList& List1() { return list1_; }
    ImageList& List2() { return list2_; }
    const ReportPaths& Reports() const { return reports_; }
    bool CompressBusy() const;
    bool WatermarkBusy() const;
    QTimer& Timer4Object() { return Timer4; }

    // Handlers, public so that tests drive the window as its events do.
    void FormKeyDown(int key, bool ctrlDown);
    void WMDropFiles(const std::vector<std::string>& paths);
    void Button11Click();
    void Button1Click();
    void sBitBtn2Click();
    void sBitBtn3Click();
    void Edit3Click();
    void sEdit1Click();
    void sEdit2Click();
    void ComboBox2Change();
    void sCheckBox1Click();
    // "更多设置…": the dialog of the further choices; what it confirms is remembered and shown.
    void sBitBtn5Click();
    const MoreCompressChoices& MoreChoices() const;
    // Takes choices as the dialog's confirmation does: remembered, shown on the tab.
    void SetMoreChoices(const MoreCompressChoices& choices);
    void sPageControl1Change(int index);
    void Timer4Timer();
    void ListBox1DblClick();
    void ListBox2DblClick();
    void N1Click();
    void N2Click();
    void MenuItem1Click();
    void MenuItem2Click();
    void sBitBtn1Click();
    void sSpeedButton3Click();
    void sSpeedButton2Click();
    void sLabel15MouseMove();
    void sLabel15MouseLeave();
    void sLabel15Click();

    // Closing during a batch: no later group starts, the workers alive end with their hooks run.
    void StopAndWaitForWorkers();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const StartupFacts& facts);
    void DropInto(ImageList& list, const std::vector<std::string>& paths);
    void SetUpControls();
    void ConnectHandlers();
    void Guarded(const std::function<void()>& handler);
    void ShowGeneralError(std::exception_ptr error);
    void ListDblClick(ImageList& list);

    std::unique_ptr<Ui::TForm1> ui;
    WindowServices services_;
    ImageList list1_{ListKind::Compress};
    ImageList list2_{ListKind::Watermark};
    ReportPaths reports_;
    QtMainThread mainThread_;
    std::unique_ptr<CompressWiring> compress_;
    std::unique_ptr<WatermarkWiring> watermark_;
    QTimer Timer4;
    std::string title_;
    bool centred_ = false;
};

}  // namespace velquo
