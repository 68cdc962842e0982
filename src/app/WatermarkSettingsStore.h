#pragma once
// The watermark's own choices kept between runs in the user's settings (QSettings, group
// "watermark": the XDG config folder on Linux, the user's registry hive on Windows). The tab's
// own controls are not kept: they start from the window's definition every time.

#include "watermark/MarkChoices.h"

namespace velquo {

// The choices last saved; the defaults where none were, every number within its range.
MarkChoices LoadMarkChoices();

void SaveMarkChoices(const MarkChoices& choices);

}  // namespace velquo
