// velquo-icon SIZE OUTPUT.png: the program's sign as a square icon of SIZE pixels, drawn by the
// same code as the about page's picture, for the desktop's icon theme.

#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

#include "app/Pictures.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: velquo-icon SIZE OUTPUT.png\n", stderr);
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < 16 || size > 1024) {
        std::fputs("velquo-icon: SIZE must be 16 to 1024\n", stderr);
        return 2;
    }
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    {
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        // The sign is drawn on a 48-unit square with a 2-unit margin, as dist/icons/*.svg is.
        painter.scale(size / 48.0, size / 48.0);
        velquo::DrawFrames(painter, QRectF(2, 2, 44, 44));
    }
    if (!icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "velquo-icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
