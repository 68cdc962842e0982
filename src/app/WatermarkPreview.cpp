#include "app/WatermarkPreview.h"

#include <QPainter>

namespace velquo {

WatermarkPreview::WatermarkPreview(QWidget* parent) : QWidget(parent) {
    setObjectName("WatermarkPreview");
}

void WatermarkPreview::ShowPicture(const Raster& picture) {
    picture_ = QImage(reinterpret_cast<const uchar*>(picture.Pixels.data()), picture.Width, picture.Height,
                      picture.Width * 4, QImage::Format_ARGB32)
                   .copy();
    note_.clear();
    update();
}

void WatermarkPreview::ShowNote(const QString& note) {
    picture_ = QImage();
    note_ = note;
    update();
}

void WatermarkPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xE8, 0xE8, 0xE8));
    if (!picture_.isNull()) {
        const QPoint at((width() - picture_.width()) / 2, (height() - picture_.height()) / 2);
        painter.drawImage(at, picture_);
    } else {
        painter.setPen(Qt::black);
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, note_);
    }
    painter.setPen(QColor(0xA0, 0xA0, 0xA0));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace velquo
