#include "app/WatermarkMoreSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/Look.h"
#include "app/WatermarkPreview.h"
#include "app/WatermarkPreviewWorker.h"
#include "files/FileIo.h"
#include "glyphs/TextMarkError.h"
#include "glyphs/TextPainter.h"
#include "imaging/io/Status.h"
#include "watermark/Mark.h"
#include "watermark/WatermarkPicture.h"

namespace velquo {

namespace {

constexpr int PreviewWidth = 360;
constexpr int PreviewHeight = 270;

QSpinBox* Spin(QWidget* parent, const char* name, int lowest, int highest, const QString& suffix) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(lowest, highest);
    box->setSuffix(suffix);
    return box;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The preview of choices on picture, or why there is none; made on a worker thread.
PreviewOutcome MakePreview(const MarkChoices& choices, const PreviewSubject& subject,
                           const PreviewPicture& picture, FontCatalog& catalog) {
    if (choices.Kind == MarkKind::Picture && !FileExistsAt(subject.WatermarkPath))
        return {Raster(), Q(MissingWatermarkMessage(subject.WatermarkPath))};
    try {
        Mark mark(OptionsOf(choices), subject.WatermarkPath, &catalog);
        return {PreviewWithMark(picture, mark, subject.Position, subject.OpacityIndex), QString()};
    } catch (const TextMarkError& error) {
        return {Raster(), Q(error.ChineseText())};
    } catch (const std::exception& error) {
        return {Raster(), "无法预览：" + QString(error.what())};
    }
}

}  // namespace

WatermarkMoreSettings::WatermarkMoreSettings(const MarkChoices& choices, const PreviewSubject& subject,
                                             QWidget* parent, std::shared_ptr<FontCatalog> catalog)
    : QDialog(parent),
      subject_(subject),
      catalog_(catalog ? std::move(catalog) : std::shared_ptr<FontCatalog>(SystemFontCatalog())),
      colour_(choices.Colour) {
    setObjectName("WatermarkMoreSettings");
    setWindowTitle("水印：文字、大小与平铺");
    // The window's group boxes have no titles; these have, above their frames.
    setStyleSheet(
        "QGroupBox { margin-top: 18px; } "
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px; "
        "padding: 0 2px; }");
    if (!subject.PicturePath.empty()) {
        try {
            picture_ = std::make_shared<const PreviewPicture>(
                LoadPreviewPicture(subject.PicturePath, PreviewWidth, PreviewHeight));
        } catch (const std::exception& error) {
            pictureNote_ = "无法读取列表中的第一张图片（" + QString(error.what()) + "），以示例图预览";
        }
    }
    if (!picture_)
        picture_ = std::make_shared<const PreviewPicture>(SamplePreviewPicture(PreviewWidth, PreviewHeight));
    worker_ = new WatermarkPreviewWorker(this);
    connect(worker_, &WatermarkPreviewWorker::Ready, this, &WatermarkMoreSettings::ShowPreview);
    BuildControls();
    ShowChoices(choices);
    refresh_.setSingleShot(true);
    refresh_.setInterval(120);
    connect(&refresh_, &QTimer::timeout, this, &WatermarkMoreSettings::RefreshNow);
    RefreshNow();
}

WatermarkMoreSettings::~WatermarkMoreSettings() = default;

void WatermarkMoreSettings::BuildControls() {
    auto* kindBox = new QGroupBox("水印内容", this);
    pictureKind_ = new QRadioButton("图片（“水印:”框中选择的图片）", kindBox);
    pictureKind_->setObjectName("MarkKindPicture");
    textKind_ = new QRadioButton("文字", kindBox);
    textKind_->setObjectName("MarkKindText");
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(pictureKind_);
    kinds->addButton(textKind_);
    auto* kindLayout = new QHBoxLayout(kindBox);
    kindLayout->addWidget(pictureKind_);
    kindLayout->addWidget(textKind_);
    kindLayout->addStretch();

    auto* textBox = new QGroupBox("文字水印", this);
    auto* textLayout = new QGridLayout(textBox);
    text_ = new QPlainTextEdit(textBox);
    text_->setObjectName("MarkText");
    text_->setFixedHeight(54);
    text_->setToolTip("可以写多行：回车换行");
    font_ = new QComboBox(textBox);
    font_->setObjectName("MarkFont");
    font_->setEditable(true);
    font_->addItem(QString());
    font_->addItems(QFontDatabase::families(QFontDatabase::SimplifiedChinese));
    font_->lineEdit()->setPlaceholderText("默认字体");
    font_->setToolTip(
        "字体名称或字体文件。默认：Linux 上为文泉驿正黑，Windows 上为微软雅黑（没有时为宋体）。"
        "字体里没有的字从其他已安装的字体中取");
    fontFile_ = new QPushButton("字体文件…", textBox);
    colourButton_ = new QPushButton(textBox);
    colourButton_->setObjectName("MarkColour");
    outline_ = new QCheckBox("描边（浅色文字在浅色背景上也清楚）", textBox);
    outline_->setObjectName("MarkOutline");
    textPercent_ = Spin(textBox, "MarkTextPercent", 1, 100, " %");
    textLayout->addWidget(new QLabel("文字：", textBox), 0, 0, Qt::AlignTop);
    textLayout->addWidget(text_, 0, 1, 1, 3);
    textLayout->addWidget(new QLabel("字体：", textBox), 1, 0);
    textLayout->addWidget(font_, 1, 1, 1, 2);
    textLayout->addWidget(fontFile_, 1, 3);
    textLayout->addWidget(new QLabel("颜色：", textBox), 2, 0);
    textLayout->addWidget(colourButton_, 2, 1);
    textLayout->addWidget(outline_, 2, 2, 1, 2);
    textLayout->addWidget(new QLabel("字高：", textBox), 3, 0);
    textLayout->addWidget(textPercent_, 3, 1);
    textLayout->addWidget(new QLabel("照片短边的百分比", textBox), 3, 2, 1, 2);

    auto* sizeBox = new QGroupBox("图片水印", this);
    auto* sizeLayout = new QHBoxLayout(sizeBox);
    pictureSized_ = new QCheckBox("随照片缩放：宽度为照片宽度的", sizeBox);
    pictureSized_->setObjectName("MarkPictureSized");
    picturePercent_ = Spin(sizeBox, "MarkPicturePercent", 1, 100, " %");
    sizeLayout->addWidget(pictureSized_);
    sizeLayout->addWidget(picturePercent_);
    sizeLayout->addStretch();

    auto* placeBox = new QGroupBox("位置", this);
    auto* placeLayout = new QGridLayout(placeBox);
    margin_ = Spin(placeBox, "MarkMargin", 0, 45, " %");
    tile_ = new QCheckBox("平铺满图", placeBox);
    tile_->setObjectName("MarkTile");
    angle_ = Spin(placeBox, "MarkAngle", -360, 360, " 度");
    gap_ = Spin(placeBox, "MarkGap", 0, 200, " %");
    placeLayout->addWidget(new QLabel("边距：", placeBox), 0, 0);
    placeLayout->addWidget(margin_, 0, 1);
    placeLayout->addWidget(new QLabel("照片短边的百分比（四角的水印）", placeBox), 0, 2, 1, 3);
    placeLayout->addWidget(tile_, 1, 0, 1, 2);
    placeLayout->addWidget(new QLabel("角度：", placeBox), 1, 2);
    placeLayout->addWidget(angle_, 1, 3);
    placeLayout->addWidget(new QLabel("间距：", placeBox), 2, 2);
    placeLayout->addWidget(gap_, 2, 3);
    placeLayout->addWidget(new QLabel("照片短边的百分比", placeBox), 2, 4);

    auto* settingsColumn = new QVBoxLayout();
    settingsColumn->addWidget(kindBox);
    settingsColumn->addWidget(textBox);
    settingsColumn->addWidget(sizeBox);
    settingsColumn->addWidget(placeBox);
    settingsColumn->addStretch();

    preview_ = new WatermarkPreview(this);
    preview_->setFixedSize(PreviewWidth + 2, PreviewHeight + 2);
    auto* previewColumn = new QVBoxLayout();
    previewColumn->addWidget(new QLabel(subject_.PicturePath.empty()
                                            ? "预览（列表中还没有照片，以示例图预览）："
                                            : "预览（列表中的第一张照片）：",
                                        this));
    previewColumn->addWidget(preview_);
    previewColumn->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    SizeDialogButtons(*buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* columns = new QHBoxLayout();
    columns->addLayout(settingsColumn);
    columns->addLayout(previewColumn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(pictureKind_), static_cast<QAbstractButton*>(textKind_),
          static_cast<QAbstractButton*>(outline_), static_cast<QAbstractButton*>(pictureSized_),
          static_cast<QAbstractButton*>(tile_)})
        connect(button, &QAbstractButton::toggled, this, &WatermarkMoreSettings::Changed);
    for (QSpinBox* box : {textPercent_, picturePercent_, margin_, angle_, gap_})
        connect(box, &QSpinBox::valueChanged, this, &WatermarkMoreSettings::Changed);
    connect(text_, &QPlainTextEdit::textChanged, this, &WatermarkMoreSettings::Changed);
    connect(font_, &QComboBox::currentTextChanged, this, &WatermarkMoreSettings::Changed);
    connect(fontFile_, &QPushButton::clicked, this, &WatermarkMoreSettings::PickFontFile);
    connect(colourButton_, &QPushButton::clicked, this, &WatermarkMoreSettings::PickColour);
}

void WatermarkMoreSettings::ShowChoices(const MarkChoices& choices) {
    (choices.Kind == MarkKind::Text ? textKind_ : pictureKind_)->setChecked(true);
    text_->setPlainText(Q(choices.Text));
    font_->setCurrentText(Q(choices.Font));
    colour_ = choices.Colour;
    ShowColour();
    outline_->setChecked(choices.Outline);
    textPercent_->setValue(choices.TextPercent);
    pictureSized_->setChecked(choices.PictureSized);
    picturePercent_->setValue(choices.PicturePercent);
    margin_->setValue(choices.MarginPercent);
    tile_->setChecked(choices.Tile);
    angle_->setValue(choices.AngleDegrees);
    gap_->setValue(choices.GapPercent);
    EnableForChoices();
}

MarkChoices WatermarkMoreSettings::Choices() const {
    MarkChoices choices;
    choices.Kind = textKind_->isChecked() ? MarkKind::Text : MarkKind::Picture;
    choices.Text = text_->toPlainText().toStdString();
    choices.Font = font_->currentText().trimmed().toStdString();
    choices.Colour = colour_;
    choices.Outline = outline_->isChecked();
    choices.TextPercent = textPercent_->value();
    choices.PictureSized = pictureSized_->isChecked();
    choices.PicturePercent = picturePercent_->value();
    choices.MarginPercent = margin_->value();
    choices.Tile = tile_->isChecked();
    choices.AngleDegrees = angle_->value();
    choices.GapPercent = gap_->value();
    return choices;
}

void WatermarkMoreSettings::EnableForChoices() {
    const bool text = textKind_->isChecked();
    for (QWidget* widget : {static_cast<QWidget*>(text_), static_cast<QWidget*>(font_),
                            static_cast<QWidget*>(fontFile_), static_cast<QWidget*>(colourButton_),
                            static_cast<QWidget*>(outline_), static_cast<QWidget*>(textPercent_)})
        widget->setEnabled(text);
    pictureSized_->setEnabled(!text);
    picturePercent_->setEnabled(!text && pictureSized_->isChecked());
    margin_->setEnabled(!tile_->isChecked());
    angle_->setEnabled(tile_->isChecked());
    gap_->setEnabled(tile_->isChecked());
}

void WatermarkMoreSettings::Changed() {
    EnableForChoices();
    refresh_.start();
}

void WatermarkMoreSettings::RefreshNow() {
    refresh_.stop();
    // The job takes its own copies: the dialog may be gone before it ends.
    worker_->Request([choices = Choices(), subject = subject_, picture = picture_, catalog = catalog_] {
        return MakePreview(choices, subject, *picture, *catalog);
    });
}

bool WatermarkMoreSettings::PreviewPending() const {
    return refresh_.isActive() || worker_->Busy();
}

void WatermarkMoreSettings::ShowPreview(const PreviewOutcome& outcome) {
    if (outcome.Picture.Width > 0)
        preview_->ShowPicture(outcome.Picture);
    else
        preview_->ShowNote(outcome.Note);
    if (!pictureNote_.isEmpty()) preview_->setToolTip(pictureNote_);
    emit PreviewShown();
}

void WatermarkMoreSettings::PickFontFile() {
    const QString file = QFileDialog::getOpenFileName(this, "选择字体文件", QString(),
                                                      "字体文件 (*.ttf *.otf *.ttc *.otc);;所有文件 (*)");
    if (!file.isEmpty()) font_->setCurrentText(QDir::toNativeSeparators(file));
}

void WatermarkMoreSettings::PickColour() {
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(colour_), this, "文字颜色");
    if (!chosen.isValid()) return;
    colour_ = chosen.rgb() & 0xFFFFFFu;
    ShowColour();
    Changed();
}

void WatermarkMoreSettings::ShowColour() {
    const QColor colour = QColor::fromRgb(colour_);
    colourButton_->setText(colour.name(QColor::HexRgb).toUpper());
    // The caption as the text mark's outline is drawn: in the colour that stands out.
    colourButton_->setStyleSheet(QString("background-color: %1; color: %2;")
                                     .arg(colour.name(), QColor::fromRgb(ContrastingColour(colour_)).name()));
}

}  // namespace velquo
