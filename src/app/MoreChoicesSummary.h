#pragma once
// The compress tab's further choices told in a few words, for the note on the tab.

#include <QString>

#include "compress/BatchSettings.h"

namespace velquo {

// The words for the two choices a reader could take for each other, in the note and at the head of
// the dialog's boxes alike: the pixels not enlarged (NoEnlarge), the file no larger than its source
// (NeverLarger).
inline constexpr const char* NoEnlargeWords = "不放大";
inline constexpr const char* NeverLargerWords = "文件不大于原图";

// What is on, in a few words for the tab ("填满 800×800（裁切），输出 WebP，去除GPS"); empty when
// nothing is.
QString MoreChoicesSummary(const MoreCompressChoices& choices);

}  // namespace velquo
