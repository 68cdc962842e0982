#include "app/CompressMoreDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "app/Look.h"
#include "app/MoreChoicesSummary.h"
#include "compress/Sizing.h"

namespace velquo {

namespace {

// The size box's items, in the order of the size modes they choose (None: the tab's own size).
constexpr Sizing SizeModeOfItem[] = {Sizing::None, Sizing::Width, Sizing::Height, Sizing::Fit, Sizing::Fill};
constexpr int DefaultBoxWidth = 1920, DefaultBoxHeight = 1080;

template <typename T>
T* Named(T* widget, const char* name, const char* tip = nullptr) {
    widget->setObjectName(name);
    if (tip) widget->setToolTip(QString::fromUtf8(tip));
    return widget;
}

QSpinBox* SideBox(const char* name) {
    auto* box = Named(new QSpinBox, name);
    box->setRange(1, MaxBoxSide);
    box->setSuffix(" 像素");
    box->setFixedWidth(92);
    return box;
}

}  // namespace

CompressMoreDialog::CompressMoreDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("CompressMoreDialog");
    setWindowTitle("更多设置");
    setFont(InterfaceFont());
    setStyleSheet(StyleSheet() +
                  "QGroupBox { margin-top: 8px; padding-top: 6px; }"
                  "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }");

    sizeMode_ = Named(new QComboBox, "SizeModeBox",
                      "“按主界面的尺寸”用压缩页的尺寸和单位；其余按这里的像素，方框指图片显示的方向");
    sizeMode_->addItems({"按主界面的尺寸", "指定宽度（高度按比例）", "指定高度（宽度按比例）",
                         "放入方框（保持比例）", "填满方框（居中裁切）"});
    boxWidth_ = SideBox("BoxWidthBox");
    boxHeight_ = SideBox("BoxHeightBox");
    noEnlarge_ =
        Named(new QCheckBox(QString(NoEnlargeWords) + "：已在尺寸以内的图片保持原尺寸"), "NoEnlargeCheck");

    format_ = Named(new QComboBox, "FormatBox", "WebP 用同一质量压缩，EXIF 和颜色配置放在 WebP 自己的块里");
    format_->addItems({"JPEG（.jpg）", "WebP（.webp）"});
    progressive_ = Named(new QCheckBox("渐进式 JPEG（画面不变，文件更小）"), "ProgressiveCheck");
    optimize_ = Named(new QCheckBox("优化编码表（画面不变，文件更小）"), "OptimizeCheck");
    neverLarger_ = Named(new QCheckBox(QString(NeverLargerWords) + "：压缩后反而更大时保留原图"),
                         "NeverLargerCheck", "只用于尺寸和方向都不变的 JPEG 原图；其他情况照常输出");

    strip_ = Named(new QComboBox, "StripBox", "颜色配置总是保留，去掉它会让颜色改变");
    strip_->addItems({"全部保留", "去除 GPS 位置", "全部去除（EXIF、IPTC、XMP、注释）"});
    keepDates_ = Named(new QCheckBox("保留原文件的修改日期"), "KeepDatesCheck");

    auto* sizeGroup = new QGroupBox("尺寸");
    auto* sizeGrid = new QGridLayout(sizeGroup);
    sizeGrid->addWidget(new QLabel("方式："), 0, 0);
    sizeGrid->addWidget(sizeMode_, 0, 1, 1, 3);
    sizeGrid->addWidget(new QLabel("宽："), 1, 0);
    sizeGrid->addWidget(boxWidth_, 1, 1);
    sizeGrid->addWidget(new QLabel("高："), 1, 2, Qt::AlignRight);
    sizeGrid->addWidget(boxHeight_, 1, 3);
    sizeGrid->addWidget(noEnlarge_, 2, 0, 1, 4);

    auto* outputGroup = new QGroupBox("输出");
    auto* outputGrid = new QGridLayout(outputGroup);
    outputGrid->addWidget(new QLabel("格式："), 0, 0);
    outputGrid->addWidget(format_, 0, 1);
    outputGrid->addWidget(progressive_, 1, 0, 1, 2);
    outputGrid->addWidget(optimize_, 2, 0, 1, 2);
    outputGrid->addWidget(neverLarger_, 3, 0, 1, 2);
    outputGrid->setColumnStretch(1, 1);  // the label's column as narrow as its label

    auto* metadataGroup = new QGroupBox("图片信息和日期");
    auto* metadataGrid = new QGridLayout(metadataGroup);
    metadataGrid->addWidget(new QLabel("图片信息："), 0, 0);
    metadataGrid->addWidget(strip_, 0, 1);
    metadataGrid->addWidget(keepDates_, 1, 0, 1, 2);
    metadataGrid->setColumnStretch(1, 1);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton("确定", QDialogButtonBox::AcceptRole);
    buttons->addButton("取消", QDialogButtonBox::RejectRole);
    QPushButton* reset = buttons->addButton("恢复默认", QDialogButtonBox::ResetRole);
    SizeDialogButtons(*buttons);
    ok->setObjectName("OkButton");
    reset->setObjectName("ResetButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(reset, &QPushButton::clicked, this, [this] { SetChoices({}); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    for (QWidget* group : {static_cast<QWidget*>(sizeGroup), static_cast<QWidget*>(outputGroup),
                           static_cast<QWidget*>(metadataGroup), static_cast<QWidget*>(buttons)})
        layout->addWidget(group);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(sizeMode_, &QComboBox::currentIndexChanged, this, &CompressMoreDialog::UpdateEnabled);
    connect(format_, &QComboBox::currentIndexChanged, this, &CompressMoreDialog::UpdateEnabled);
    SetChoices({});
}

void CompressMoreDialog::SetChoices(const MoreCompressChoices& choices) {
    int item = 0;
    for (int i = 0; i < static_cast<int>(std::size(SizeModeOfItem)); ++i)
        if (SizeModeOfItem[i] == choices.SizeMode) item = i;
    sizeMode_->setCurrentIndex(item);
    boxWidth_->setValue(choices.BoxWidth > 0 ? choices.BoxWidth : DefaultBoxWidth);
    boxHeight_->setValue(choices.BoxHeight > 0 ? choices.BoxHeight : DefaultBoxHeight);
    const OutputSettings& output = choices.Output;
    noEnlarge_->setChecked(output.NoEnlarge);
    format_->setCurrentIndex(output.Format == OutputFormat::Webp ? 1 : 0);
    progressive_->setChecked(output.Progressive);
    optimize_->setChecked(output.OptimizeCoding);
    neverLarger_->setChecked(output.NeverLarger);
    strip_->setCurrentIndex(static_cast<int>(output.Strip));
    keepDates_->setChecked(output.KeepDates);
    UpdateEnabled();
}

MoreCompressChoices CompressMoreDialog::Choices() const {
    MoreCompressChoices choices;
    choices.SizeMode = SizeModeOfItem[std::max(sizeMode_->currentIndex(), 0)];
    if (choices.SizeMode != Sizing::None) {
        if (choices.SizeMode != Sizing::Height) choices.BoxWidth = boxWidth_->value();
        if (choices.SizeMode != Sizing::Width) choices.BoxHeight = boxHeight_->value();
    }
    OutputSettings& output = choices.Output;
    output.NoEnlarge = noEnlarge_->isChecked();
    output.Format = format_->currentIndex() == 1 ? OutputFormat::Webp : OutputFormat::Jpeg;
    // JPEG's coding choices, and keeping a JPEG source, mean nothing for WebP.
    const bool jpeg = output.Format == OutputFormat::Jpeg;
    output.Progressive = jpeg && progressive_->isChecked();
    output.OptimizeCoding = jpeg && optimize_->isChecked();
    output.NeverLarger = jpeg && neverLarger_->isChecked();
    output.Strip = static_cast<StripMetadata>(std::max(strip_->currentIndex(), 0));
    output.KeepDates = keepDates_->isChecked();
    return choices;
}

void CompressMoreDialog::UpdateEnabled() {
    const Sizing mode = SizeModeOfItem[std::max(sizeMode_->currentIndex(), 0)];
    boxWidth_->setEnabled(mode != Sizing::None && mode != Sizing::Height);
    boxHeight_->setEnabled(mode != Sizing::None && mode != Sizing::Width);
    const bool jpeg = format_->currentIndex() != 1;
    for (QCheckBox* box : {progressive_, optimize_, neverLarger_}) box->setEnabled(jpeg);
}

}  // namespace velquo
