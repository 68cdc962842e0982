#pragma once
// The main window's look: what the window definition (Unit1.ui) cannot say itself.

class QWidget;

namespace Ui {
class TForm1;
}

namespace velquo {

// A fixed frame of 481 × 336 with a title, minimise and close only; the interface font; the
// pinned style with narrow drop-down arrows under the light skin (Look.h); the drop-down boxes on
// the lists' colour, the size's "%" larger, the compress tab's note in its accent colour. Call once,
// right after the definition is set up and before anything measures a control's text.
void DressWindow(QWidget& window, Ui::TForm1& ui);

// The window's frame in the middle of its screen's free area, as it first shows.
void CentreOnScreen(QWidget& window);

}  // namespace velquo
