#pragma once

#include <QStringList>
#include <string_view>

namespace velquo {

// The filter of OpenPictureDialog1, as description|pattern pairs: the five first choices as they
// always were, "All" taking the newer formats as well, and one choice for each of those.
inline constexpr std::string_view OpenPictureFilter =
    "All (*.jpg;*.jpeg;*.bmp,*.png;*.heic;*.heif;*.avif;*.webp;*.tif;*.tiff)|"
    "*.jpg;*.jpeg;*.bmp;*.png;*.heic;*.heif;*.avif;*.webp;*.tif;*.tiff|JPEG Image File (*.jpg)|*.jpg|"
    "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|png|*.png|HEIC/HEIF (*.heic;*.heif)|*.heic;*.heif|"
    "AVIF (*.avif)|*.avif|WebP (*.webp)|*.webp|TIFF (*.tif;*.tiff)|*.tif;*.tiff";

// The same filter as QFileDialog name filters: each description followed by its patterns in
// parentheses, space separated, which is the form Qt reads patterns from. With
// QFileDialog::HideNameFilterDetails the dialog shows the descriptions alone.
QStringList QtNameFilters(std::string_view descriptionPatternPairs);

}  // namespace velquo
