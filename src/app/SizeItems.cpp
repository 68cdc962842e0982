#include "app/SizeItems.h"

namespace velquo {

SizeItems SizeItemsFor(int unitIndex) {
    if (unitIndex == 1) return {{"1280", "1024", "800", "640", "320", "64"}, 1};
    return {{"100", "90", "80", "70", "60", "50", "40", "30", "20", "10"}, 5};
}

}  // namespace velquo
