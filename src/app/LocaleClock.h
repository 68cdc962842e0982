#pragma once

#include <string>

#include "services/Clock.h"

namespace velquo {

// The local date and time as the user's locale writes them: its short date format, a space and
// its long time format.
class LocaleClock : public Clock {
public:
    std::string LocalDateTimeText() override;
};

}  // namespace velquo
