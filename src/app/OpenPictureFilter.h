#pragma once

#include <QStringList>
#include <string_view>

namespace velquo {

// The filter of OpenPictureDialog1, as description|pattern pairs.
inline constexpr std::string_view OpenPictureFilter =
    "All (*.jpg;*.jpeg;*.bmp,*.png)|*.jpg;*.jpeg;*.bmp;*.png|JPEG Image File (*.jpg)|*.jpg|"
    "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|png|*.png";

// The same filter as QFileDialog name filters: each description followed by its patterns in
// parentheses, space separated, which is the form Qt reads patterns from. With
// QFileDialog::HideNameFilterDetails the dialog shows the descriptions alone.
QStringList QtNameFilters(std::string_view descriptionPatternPairs);

}  // namespace velquo
