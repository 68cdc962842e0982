#include "app/MoreChoicesSummary.h"

#include <QStringList>

#include "compress/Sizing.h"

namespace velquo {

namespace {

QString Box(const MoreCompressChoices& choices) {
    return QString("%1×%2").arg(choices.BoxWidth).arg(choices.BoxHeight);
}

}  // namespace

QString MoreChoicesSummary(const MoreCompressChoices& choices) {
    QStringList on;
    switch (choices.SizeMode) {
        case Sizing::Width: on << QString("宽 %1 像素").arg(choices.BoxWidth); break;
        case Sizing::Height: on << QString("高 %1 像素").arg(choices.BoxHeight); break;
        case Sizing::Fit: on << "放入 " + Box(choices); break;
        case Sizing::Fill: on << "填满 " + Box(choices) + "（裁切）"; break;
        default: break;
    }
    const OutputSettings& output = choices.Output;
    if (output.NoEnlarge) on << NoEnlargeWords;
    if (output.Format == OutputFormat::Webp) on << "输出 WebP";
    if (output.Progressive) on << "渐进式";
    if (output.OptimizeCoding) on << "优化编码";
    if (output.NeverLarger) on << NeverLargerWords;
    if (output.Strip == StripMetadata::Gps) on << "去除GPS";
    if (output.Strip == StripMetadata::All) on << "去除全部信息";
    if (output.KeepDates) on << "保留日期";
    return on.join("，");
}

}  // namespace velquo
