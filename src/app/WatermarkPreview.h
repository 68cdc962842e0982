#pragma once
// The watermark dialog's preview: a picture with the mark as the run draws it, or a line saying
// why there is none.

#include <QImage>
#include <QWidget>

#include "imaging/Raster.h"

namespace velquo {

class WatermarkPreview : public QWidget {
    Q_OBJECT
public:
    explicit WatermarkPreview(QWidget* parent = nullptr);

    void ShowPicture(const Raster& picture);
    void ShowNote(const QString& note);

    const QImage& Picture() const { return picture_; }
    const QString& Note() const { return note_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    QString note_;
};

}  // namespace velquo
