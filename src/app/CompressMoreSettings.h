#pragma once
// The compress tab's further choices (the "更多设置" dialog) as the window keeps them: remembered
// between runs in the user's settings (QSettings: the XDG config folder on Linux, the registry on
// Windows), group "compress".

#include "compress/BatchSettings.h"

class QSettings;

namespace velquo {

// The choices last saved, each one that is missing or unreadable at its default (off).
MoreCompressChoices LoadMoreChoices(QSettings& settings);
void SaveMoreChoices(QSettings& settings, const MoreCompressChoices& choices);

}  // namespace velquo
