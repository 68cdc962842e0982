#pragma once

#include <QStringList>

namespace velquo {

// The size box's items for a size unit (0 "%", 1 "像素") and the item selected after a change.
struct SizeItems {
    QStringList Items;
    int Selected = 0;
};
SizeItems SizeItemsFor(int unitIndex);

}  // namespace velquo
