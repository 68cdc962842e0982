#pragma once
// The compress tab's further choices told in a few words, for the note on the tab.

#include <QString>

#include "compress/BatchSettings.h"

namespace velquo {

// What is on, in a few words for the tab ("填满 800×800（裁切），输出 WebP，去除GPS"); empty when
// nothing is.
QString MoreChoicesSummary(const MoreCompressChoices& choices);

}  // namespace velquo
