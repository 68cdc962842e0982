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
class WatermarkPreviewWorker;
struct PreviewOutcome;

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
    // catalog: where the preview finds text marks' fonts (the system's when none is given); the
    // preview uses it on a worker thread, one preview at a time.
    WatermarkMoreSettings(const MarkChoices& choices, const PreviewSubject& subject,
                          QWidget* parent = nullptr, std::shared_ptr<FontCatalog> catalog = nullptr);
    ~WatermarkMoreSettings() override;

    // The choices as the controls show them.
    MarkChoices Choices() const;

    // Starts the preview now rather than after the short pause that gathers quick changes. It is
    // made on a worker thread; PreviewShown says when it is on the screen.
    void RefreshNow();
    // Whether a change is not yet on the preview.
    bool PreviewPending() const;

signals:
    // The preview shows the newest choices (or why it cannot).
    void PreviewShown();

private:
    void BuildControls();
    void ShowChoices(const MarkChoices& choices);
    void EnableForChoices();
    void Changed();
    void PickFontFile();
    void PickColour();
    void ShowColour();
    void ShowPreview(const PreviewOutcome& outcome);

    PreviewSubject subject_;
    std::shared_ptr<const PreviewPicture> picture_;
    QString pictureNote_;  // why the listed picture could not be shown
    std::shared_ptr<FontCatalog> catalog_;
    WatermarkPreviewWorker* worker_ = nullptr;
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
