#include "app/WatermarkSettingsStore.h"

#include <QColor>
#include <QSettings>

namespace velquo {

namespace {

constexpr const char* Group = "watermark";

QString ColourText(uint32_t colour) {
    return QColor::fromRgb(colour & 0xFFFFFFu).name(QColor::HexRgb).toUpper();
}

}  // namespace

MarkChoices LoadMarkChoices() {
    const MarkChoices defaults;
    MarkChoices choices;
    QSettings settings;
    settings.beginGroup(Group);
    choices.Kind = settings.value("kind").toString() == "text" ? MarkKind::Text : MarkKind::Picture;
    choices.Text = settings.value("text", QString::fromStdString(defaults.Text)).toString().toStdString();
    choices.Font = settings.value("font").toString().toStdString();
    const QColor colour(settings.value("colour", ColourText(defaults.Colour)).toString());
    choices.Colour = colour.isValid() ? colour.rgb() & 0xFFFFFFu : defaults.Colour;
    choices.Outline = settings.value("outline", defaults.Outline).toBool();
    choices.PictureSized = settings.value("pictureSized", defaults.PictureSized).toBool();
    choices.PicturePercent = settings.value("picturePercent", defaults.PicturePercent).toInt();
    choices.TextPercent = settings.value("textPercent", defaults.TextPercent).toInt();
    choices.MarginPercent = settings.value("margin", defaults.MarginPercent).toInt();
    choices.Tile = settings.value("tile", defaults.Tile).toBool();
    choices.AngleDegrees = settings.value("angle", defaults.AngleDegrees).toInt();
    choices.GapPercent = settings.value("gap", defaults.GapPercent).toInt();
    settings.endGroup();
    return WithinRange(choices);
}

void SaveMarkChoices(const MarkChoices& choices) {
    QSettings settings;
    settings.beginGroup(Group);
    settings.setValue("kind", choices.Kind == MarkKind::Text ? "text" : "picture");
    settings.setValue("text", QString::fromStdString(choices.Text));
    settings.setValue("font", QString::fromStdString(choices.Font));
    settings.setValue("colour", ColourText(choices.Colour));
    settings.setValue("outline", choices.Outline);
    settings.setValue("pictureSized", choices.PictureSized);
    settings.setValue("picturePercent", choices.PicturePercent);
    settings.setValue("textPercent", choices.TextPercent);
    settings.setValue("margin", choices.MarginPercent);
    settings.setValue("tile", choices.Tile);
    settings.setValue("angle", choices.AngleDegrees);
    settings.setValue("gap", choices.GapPercent);
    settings.endGroup();
}

}  // namespace velquo
