#pragma once

#include <ctime>
#include <string>

#include "services/Clock.h"

namespace velquo {

// The system's local time written as "2009-12-16 13:45:02", the numeric date and 24-hour time of
// the program's Chinese home locale. The window may pass a clock that follows the user's locale.
class SystemClock : public Clock {
public:
    std::string LocalDateTimeText() override;
};

// time as local date and time in SystemClock's form.
std::string LocalDateTimeText(std::time_t time);

}  // namespace velquo
