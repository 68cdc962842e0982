#include "app/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace velquo {

void DrawFrames(QPainter& painter, const QRectF& box) {
    const qreal w = box.width();
    const qreal h = box.height();
    const QRectF back(box.left() + w * 0.30, box.top(), w * 0.70, h * 0.78);
    const QRectF front(box.left(), box.top() + h * 0.22, w * 0.70, h * 0.78);
    painter.setPen(QPen(QColor(0x5A, 0x6E, 0x86), 1.2));
    painter.setBrush(QColor(0xDD, 0xE6, 0xF0));
    painter.drawRoundedRect(back, 2, 2);
    painter.setBrush(QColor(0xFF, 0xFF, 0xFF));
    painter.drawRoundedRect(front, 2, 2);

    const QRectF inner = front.adjusted(2.5, 2.5, -2.5, -2.5);
    QLinearGradient sky(inner.topLeft(), inner.bottomLeft());
    sky.setColorAt(0, QColor(0x8C, 0xC8, 0xF0));
    sky.setColorAt(1, QColor(0xD8, 0xEE, 0xFA));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sky);
    painter.drawRect(inner);
    painter.setBrush(QColor(0xF5, 0xB8, 0x2E));
    painter.drawEllipse(QPointF(inner.left() + inner.width() * 0.72, inner.top() + inner.height() * 0.30),
                        inner.height() * 0.14, inner.height() * 0.14);
    QPainterPath hill;
    hill.moveTo(inner.bottomLeft());
    hill.lineTo(inner.left() + inner.width() * 0.38, inner.top() + inner.height() * 0.45);
    hill.lineTo(inner.left() + inner.width() * 0.62, inner.top() + inner.height() * 0.75);
    hill.lineTo(inner.left() + inner.width() * 0.78, inner.top() + inner.height() * 0.60);
    hill.lineTo(inner.bottomRight());
    hill.closeSubpath();
    painter.setBrush(QColor(0x4C, 0xA6, 0x4C));
    painter.drawPath(hill);
}

namespace {

QFont SignFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies(QStringList() << "宋体"
                                   << "SimSun"
                                   << "WenQuanYi Zen Hei");
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace

QPixmap StartupPicture() {
    QPixmap picture(148, 44);
    picture.fill(QColor(0xF7, 0xF9, 0xFB));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0xB8, 0xC4, 0xD0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0.5, 0.5, 147, 43));
    DrawFrames(painter, QRectF(6, 6, 40, 32));
    painter.setPen(QColor(0x23, 0x4E, 0x7A));
    painter.setFont(SignFont(16, true));
    painter.drawText(QRectF(52, 4, 94, 22), Qt::AlignLeft | Qt::AlignVCenter, "Velquo");
    painter.setPen(QColor(0x55, 0x60, 0x6C));
    painter.setFont(SignFont(12, false));
    painter.drawText(QRectF(52, 24, 94, 16), Qt::AlignLeft | Qt::AlignVCenter, "图片压缩/水印");
    return picture;
}

QPixmap AboutIcon() {
    QPixmap icon(89, 41);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawFrames(painter, QRectF(2, 3, 40, 34));
    painter.setPen(QColor(0x23, 0x4E, 0x7A));
    painter.setFont(SignFont(14, true));
    painter.drawText(QRectF(44, 0, 45, 41), Qt::AlignCenter, "V3.3");
    return icon;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 48.0, size / 48.0);  // the sign's 48-unit square, 2 units of margin
        DrawFrames(painter, QRectF(2, 2, 44, 44));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace velquo
