#pragma once

#include <QPixmap>

namespace velquo {

// The start-up picture (Image1, 148 × 44) and the about page's icon (Image2, 89 × 41), drawn here
// rather than stored, so they follow the window's font.
QPixmap StartupPicture();
QPixmap AboutIcon();

}  // namespace velquo
