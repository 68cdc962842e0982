#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;
class QRectF;

namespace velquo {

// The start-up picture (Image1, 148 × 44) and the about page's icon (Image2, 89 × 41), drawn here
// rather than stored, so they follow the window's font.
QPixmap StartupPicture();
QPixmap AboutIcon();

// The program's sign as the windows' icon, in the sizes title bars and task bars ask for. On Linux
// the desktop entry's icon shows instead; on Windows this one, as the .exe's icon does in Explorer.
QIcon ProgramIcon();

// The program's sign, two overlapping photo frames, the front one with a hill and a sun, filling
// box. Both pictures above and the desktop icon show it (dist/icons holds its SVG twin).
void DrawFrames(QPainter& painter, const QRectF& box);

}  // namespace velquo
