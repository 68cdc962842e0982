#include "app/Unit1.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextDocumentFragment>
#include <QUrl>

#include "app/CompressWiring.h"
#include "app/ErrorReportText.h"
#include "app/Pictures.h"
#include "app/Platform.h"
#include "app/ShareText.h"
#include "app/WatermarkWiring.h"
#include "app/WindowLook.h"
#include "files/OutputFolder.h"
#include "lists/HelpLines.h"
#include "lists/LinkRules.h"
#include "lists/ListCommands.h"
#include "lists/PictureIntake.h"
#include "report/ReportTemplate.h"
#include "report/ResultLineDoubleClick.h"
#include "ui_Unit1.h"

namespace velquo {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string S(const QString& text) {
    return text.toStdString();
}

}  // namespace

TForm1::TForm1(WindowServices services, const StartupFacts& facts, const std::vector<std::string>& openWith,
               QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()), services_(services) {
    ui->setupUi(this);
    DressWindow(*this, *ui);
    SetUpControls();
    compress_ =
        std::make_unique<CompressWiring>(list1_, reports_, services_, mainThread_, *ui,
                                         [this](std::exception_ptr error) { ShowGeneralError(error); });
    watermark_ = std::make_unique<WatermarkWiring>(list2_, reports_, services_, *ui);
    mainThread_.SetErrorHandler([this](std::exception_ptr error) { ShowGeneralError(error); });
    ConnectHandlers();
    FormCreate(facts);
    if (!openWith.empty()) DropInto(list1_, openWith);
}

TForm1::~TForm1() {
    StopAndWaitForWorkers();
    ui->ListBox1->Unbind();
    ui->ListBox2->Unbind();
}

bool TForm1::CompressBusy() const {
    return compress_->Busy();
}

bool TForm1::WatermarkBusy() const {
    return watermark_->Busy();
}

// The parts of the controls a .ui cannot say, beside their look.
void TForm1::SetUpControls() {
    ui->Image1->setPixmap(StartupPicture());
    ui->Image2->setPixmap(AboutIcon());
    ui->sLabel15->setText(Q(WebsiteName()));
    ui->sLabel15->setMouseTracking(true);
    ui->sLabel15->setStyleSheet("color: black;");
    ui->sMemo1->setPlainText(Q(ShareText()));

    // Drops reach the window from anywhere on it, whatever control lies under the pointer.
    for (QWidget* child : findChildren<QWidget*>()) child->setAcceptDrops(false);

    ui->ListBox1->Bind(list1_);
    ui->ListBox2->Bind(list2_);
    ui->ListBox1->BindPopupItems(ui->N1, ui->N2, "PopupMenu1");
    ui->ListBox2->BindPopupItems(ui->MenuItem1, ui->MenuItem2, "PopupMenu2");

    Timer4.setObjectName("Timer4");
    Timer4.setInterval(3000);
}

void TForm1::ConnectHandlers() {
    connect(ui->Button11, &QPushButton::clicked, this, &TForm1::Button11Click);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui->sBitBtn2, &QPushButton::clicked, this, &TForm1::sBitBtn2Click);
    connect(ui->sBitBtn3, &QPushButton::clicked, this, &TForm1::sBitBtn3Click);
    connect(ui->sBitBtn1, &QPushButton::clicked, this, &TForm1::sBitBtn1Click);
    connect(ui->sBitBtn4, &QPushButton::clicked, this, &TForm1::sBitBtn1Click);
    connect(ui->sSpeedButton3, &QToolButton::clicked, this, &TForm1::sSpeedButton3Click);
    connect(ui->sSpeedButton2, &QToolButton::clicked, this, &TForm1::sSpeedButton2Click);
    connect(ui->ComboBox2, &QComboBox::activated, this, &TForm1::ComboBox2Change);
    connect(ui->sCheckBox1, &QCheckBox::toggled, this, &TForm1::sCheckBox1Click);
    connect(ui->sBitBtn5, &QPushButton::clicked, this, &TForm1::sBitBtn5Click);
    connect(ui->sPageControl1, &QTabWidget::currentChanged, this, &TForm1::sPageControl1Change);
    connect(&Timer4, &QTimer::timeout, this, &TForm1::Timer4Timer);
    connect(ui->N1, &QAction::triggered, this, &TForm1::N1Click);
    connect(ui->N2, &QAction::triggered, this, &TForm1::N2Click);
    connect(ui->MenuItem1, &QAction::triggered, this, &TForm1::MenuItem1Click);
    connect(ui->MenuItem2, &QAction::triggered, this, &TForm1::MenuItem2Click);
    connect(ui->ListBox1, &QListWidget::itemDoubleClicked, this, &TForm1::ListBox1DblClick);
    connect(ui->ListBox2, &QListWidget::itemDoubleClicked, this, &TForm1::ListBox2DblClick);

    // ListBox1KeyPress / ListBox1KeyDown and ListBox2's: "." deletes the selection and still reaches
    // the list; Ctrl+A selects every line.
    const auto wireKeys = [this](ImageListBox* box, ImageList& list) {
        box->OnKeyPress = [this, &list](const QString& typed) {
            if (typed == ".") Guarded([&] { ListKeyPress(list, '.'); });
            return false;
        };
        box->OnKeyDown = [this, &list](int key, bool ctrlDown) {
            if (key != Qt::Key_A || !ctrlDown) return false;
            Guarded([&] { ListKeyDown(list, VirtualKeyA, ctrlDown); });
            return true;
        };
    };
    wireKeys(ui->ListBox1, list1_);
    wireKeys(ui->ListBox2, list2_);

    for (QObject* watched : {static_cast<QObject*>(ui->Edit3), static_cast<QObject*>(ui->sEdit1),
                             static_cast<QObject*>(ui->sEdit2), static_cast<QObject*>(ui->sMemo1->viewport()),
                             static_cast<QObject*>(ui->sLabel15)})
        watched->installEventFilter(this);
}

// FormCreate: share buttons, drop registration, link lines, title; the start-up picture's timer.
void TForm1::FormCreate(const StartupFacts& facts) {
    const StartupState state = StartupStateFrom(facts, TagKey());
    ui->sBitBtn1->setVisible(state.ShareButtonsShown);
    ui->sBitBtn4->setVisible(state.ShareButtonsShown);
    setAcceptDrops(true);
    ShowStartupLines(list1_);
    ShowStartupLines(list2_);
    title_ = state.Title;
    setWindowTitle(Q(title_));
    QGuiApplication::setApplicationDisplayName(Q(title_));
    Timer4.start();
    // The window opens with no visible control focused: keys reach the zero-width edit, not the
    // tab bar.
    ui->EditFocus->setFocus(Qt::OtherFocusReason);
}

void TForm1::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        ShowGeneralError(std::current_exception());
    }
}

void TForm1::ShowGeneralError(std::exception_ptr error) {
    std::string text = "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const FolderError& e) {
        // A folder name the system cannot hold is said in the window's own words, a sentence as it stands.
        if (!e.WindowWords().empty()) return services_.errors.ShowError(e.WindowWords(), title_);
        text = e.what();
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
    }
    services_.errors.ShowError(ErrorReportText(text), title_);
}

void TForm1::FormKeyDown(int key, bool ctrlDown) {
    Guarded([&] { ListKeyDown(list1_, key == Qt::Key_A ? VirtualKeyA : 0, ctrlDown); });
}

void TForm1::WMDropFiles(const std::vector<std::string>& paths) {
    const int tab = ui->sPageControl1->currentIndex();
    if (tab > 1 || paths.empty()) return;
    DropInto(tab == 0 ? list1_ : list2_, paths);
}

void TForm1::DropInto(ImageList& list, const std::vector<std::string>& paths) {
    Guarded([&] {
        for (const UnlistedFolder& folder : AddDroppedItems(list, paths))
            services_.errors.ShowError(ErrorReportText(folder.Folder + ": " + folder.Reason), title_);
    });
}

void TForm1::Button11Click() {
    Guarded([&] { compress_->Button11Click(); });
}

void TForm1::Button1Click() {
    Guarded([&] { compress_->Button1Click(); });
}

void TForm1::sBitBtn2Click() {
    Guarded([&] { watermark_->sBitBtn2Click(); });
}

void TForm1::sBitBtn3Click() {
    Guarded([&] { watermark_->sBitBtn3Click(); });
}

void TForm1::Edit3Click() {
    Guarded([&] { compress_->Edit3Click(); });
}

void TForm1::sEdit1Click() {
    Guarded([&] { watermark_->sEdit1Click(); });
}

void TForm1::sEdit2Click() {
    Guarded([&] { watermark_->sEdit2Click(); });
}

void TForm1::ComboBox2Change() {
    Guarded([&] { compress_->ComboBox2Change(); });
}

void TForm1::sCheckBox1Click() {
    compress_->sCheckBox1Click();
}

void TForm1::sBitBtn5Click() {
    Guarded([&] { compress_->sBitBtn5Click(); });
}

const MoreCompressChoices& TForm1::MoreChoices() const {
    return compress_->MoreChoices();
}

void TForm1::SetMoreChoices(const MoreCompressChoices& choices) {
    compress_->SetMoreChoices(choices);
}

void TForm1::sPageControl1Change(int index) {
    if (index != 2) return;
    ui->Panel1->hide();
    ui->sPanel1->hide();
}

void TForm1::Timer4Timer() {
    Timer4.stop();
    ui->Panel1->hide();
}

void TForm1::ListDblClick(ImageList& list) {
    Guarded([&] {
        if (!OpenReportFromResultLine(list, reports_, services_.shell))
            OpenLinkFromLine(list, services_.shell);
    });
}

void TForm1::ListBox1DblClick() {
    ListDblClick(list1_);
}

void TForm1::ListBox2DblClick() {
    ListDblClick(list2_);
}

void TForm1::N1Click() {
    Guarded([&] { ListDeleteShortcut(list1_); });
}

void TForm1::N2Click() {
    Guarded([&] { ClearAll(list1_); });
}

void TForm1::MenuItem1Click() {
    Guarded([&] { ListDeleteShortcut(list2_); });
}

void TForm1::MenuItem2Click() {
    Guarded([&] { ClearAll(list2_); });
}

void TForm1::sBitBtn1Click() {
    ui->sPanel1->show();
    ui->sPanel1->raise();
}

void TForm1::sSpeedButton3Click() {
    Guarded([&] {
        ui->sMemo1->setFocus();
        ui->sMemo1->selectAll();
        services_.clipboard.SetText(S(ui->sMemo1->textCursor().selection().toPlainText()));
    });
}

void TForm1::sSpeedButton2Click() {
    ui->sPanel1->hide();
}

void TForm1::sLabel15MouseMove() {
    ui->sLabel15->setStyleSheet("color: red;");
}

void TForm1::sLabel15MouseLeave() {
    ui->sLabel15->setStyleSheet("color: black;");
}

void TForm1::sLabel15Click() {
    Guarded([&] { services_.shell.OpenAddress(WebsiteAddress()); });
}

void TForm1::StopAndWaitForWorkers() {
    watermark_->Stop();
    compress_->StopAndWaitForWorkers();
}

void TForm1::closeEvent(QCloseEvent* event) {
    StopAndWaitForWorkers();
    event->accept();
}

// The window sees keys itself only when none of its controls holds the focus.
void TForm1::keyPressEvent(QKeyEvent* event) {
    if (focusWidget() != nullptr && focusWidget() != this) {
        QWidget::keyPressEvent(event);
        return;
    }
    FormKeyDown(event->key(), event->modifiers().testFlag(Qt::ControlModifier));
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(S(QDir::toNativeSeparators(url.toLocalFile())));
    event->acceptProposedAction();
    WMDropFiles(paths);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (centred_) return;
    centred_ = true;
    CentreOnScreen(*this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == ui->sLabel15) {
        if (type == QEvent::MouseMove || type == QEvent::Enter) sLabel15MouseMove();
        if (type == QEvent::Leave) sLabel15MouseLeave();
        if (type == QEvent::MouseButtonRelease) sLabel15Click();
        return false;
    }
    if (type != QEvent::MouseButtonRelease) return QWidget::eventFilter(watched, event);
    if (watched == ui->Edit3) Edit3Click();
    if (watched == ui->sEdit1) sEdit1Click();
    if (watched == ui->sEdit2) sEdit2Click();
    if (watched == ui->sMemo1->viewport()) {
        sSpeedButton3Click();
        return true;
    }
    return false;
}

}  // namespace velquo
