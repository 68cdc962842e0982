#pragma once
// The watermark tab's dialog for what the tab's own controls do not say: a text instead of the
// picture, its font and colour, a size that follows each photo's, a margin, tiles; with a live
// preview of the mark on the first listed picture.

#include <QDialog>
#include <QTimer>
#include <memory>
#include <string>

#include "glyphs/FontCatalog.h"
#include "watermark/MarkChoices.h"
#include "watermark/MarkPreview.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace velquo {

class WatermarkPreview;

// What the dialog previews: the first listed picture (empty for none), the watermark picture of
// the "水印:" box, and the tab's position (1 to 5) and opacity index.
struct PreviewSubject {
    std::string PicturePath;
    std::string WatermarkPath;
    int Position = 1;
    int OpacityIndex = 0;
};

class WatermarkMoreSettings : public QDialog {
    Q_OBJECT
public:
    WatermarkMoreSettings(const MarkChoices& choices, const PreviewSubject& subject,
                          QWidget* parent = nullptr);
    ~WatermarkMoreSettings() override;

    // The choices as the controls show them.
    MarkChoices Choices() const;

    // Draws the preview now rather than after the short pause that gathers quick changes.
    void RefreshNow();

private:
    void BuildControls();
    void ShowChoices(const MarkChoices& choices);
    void EnableForChoices();
    void Changed();
    void PickFontFile();
    void PickColour();
    void ShowColour();

    PreviewSubject subject_;
    PreviewPicture picture_;
    QString pictureNote_;  // why the listed picture could not be shown
    std::unique_ptr<FontCatalog> catalog_;
    uint32_t colour_ = 0xFFFFFF;
    QTimer refresh_;

    QRadioButton* pictureKind_ = nullptr;
    QRadioButton* textKind_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QComboBox* font_ = nullptr;
    QPushButton* fontFile_ = nullptr;
    QPushButton* colourButton_ = nullptr;
    QCheckBox* outline_ = nullptr;
    QSpinBox* textPercent_ = nullptr;
    QCheckBox* pictureSized_ = nullptr;
    QSpinBox* picturePercent_ = nullptr;
    QSpinBox* margin_ = nullptr;
    QCheckBox* tile_ = nullptr;
    QSpinBox* angle_ = nullptr;
    QSpinBox* gap_ = nullptr;
    WatermarkPreview* preview_ = nullptr;
};

}  // namespace velquo
