#include "app/Unit1.h"

#include "text/PackedText.h"
#include "text/PackedTexts.h"

namespace velquo {

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QString::fromStdString(UnpackText(packed::TitleText)));
    resize(560, 420);
}

}  // namespace velquo
