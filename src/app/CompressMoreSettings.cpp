#include "app/CompressMoreSettings.h"

#include <QSettings>

#include "compress/Sizing.h"

namespace velquo {

namespace {

int Side(QSettings& settings, const char* key) {
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    return ok && value >= 1 && value <= MaxBoxSide ? value : 0;
}

template <typename Enum>
Enum Choice(QSettings& settings, const char* key, int count) {
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    return static_cast<Enum>(ok && value >= 0 && value < count ? value : 0);
}

}  // namespace

MoreCompressChoices LoadMoreChoices(QSettings& settings) {
    MoreCompressChoices choices;
    settings.beginGroup("compress");
    const int mode = settings.value("sizeMode", 0).toInt();
    choices.BoxWidth = Side(settings, "boxWidth");
    choices.BoxHeight = Side(settings, "boxHeight");
    const bool widthSet = choices.BoxWidth > 0, heightSet = choices.BoxHeight > 0;
    const auto is = [mode](Sizing sizing) { return mode == static_cast<int>(sizing); };
    if ((is(Sizing::Width) && widthSet) || (is(Sizing::Height) && heightSet) ||
        ((is(Sizing::Fit) || is(Sizing::Fill)) && widthSet && heightSet))
        choices.SizeMode = static_cast<Sizing>(mode);
    OutputSettings& output = choices.Output;
    output.NoEnlarge = settings.value("noEnlarge", false).toBool();
    output.NeverLarger = settings.value("neverLarger", false).toBool();
    output.Progressive = settings.value("progressive", false).toBool();
    output.OptimizeCoding = settings.value("optimize", false).toBool();
    output.Strip = Choice<StripMetadata>(settings, "strip", 3);
    output.KeepDates = settings.value("keepDates", false).toBool();
    output.Format = Choice<OutputFormat>(settings, "format", 2);
    settings.endGroup();
    return choices;
}

void SaveMoreChoices(QSettings& settings, const MoreCompressChoices& choices) {
    settings.beginGroup("compress");
    settings.setValue("sizeMode", static_cast<int>(choices.SizeMode));
    settings.setValue("boxWidth", choices.BoxWidth);
    settings.setValue("boxHeight", choices.BoxHeight);
    const OutputSettings& output = choices.Output;
    settings.setValue("noEnlarge", output.NoEnlarge);
    settings.setValue("neverLarger", output.NeverLarger);
    settings.setValue("progressive", output.Progressive);
    settings.setValue("optimize", output.OptimizeCoding);
    settings.setValue("strip", static_cast<int>(output.Strip));
    settings.setValue("keepDates", output.KeepDates);
    settings.setValue("format", static_cast<int>(output.Format));
    settings.endGroup();
    settings.sync();
}

}  // namespace velquo
