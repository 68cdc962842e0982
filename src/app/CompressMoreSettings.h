#pragma once
// The compress tab's further choices (the "更多设置" dialog) as the window keeps them: remembered
// between runs in the user's settings (QSettings: the XDG config folder on Linux, the registry on
// Windows), group "compress", and told in a line on the tab while any is on.

#include <QString>

#include "compress/BatchSettings.h"

class QSettings;

namespace velquo {

// The choices last saved, each one that is missing or unreadable at its default (off).
MoreCompressChoices LoadMoreChoices(QSettings& settings);
void SaveMoreChoices(QSettings& settings, const MoreCompressChoices& choices);

// What is on, in a few words for the tab ("填满 800×800，WebP，去除GPS"); empty when nothing is.
QString MoreChoicesSummary(const MoreCompressChoices& choices);

}  // namespace velquo
