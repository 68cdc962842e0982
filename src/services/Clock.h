#pragma once

#include <string>

namespace velquo {

// The current local date and time as the report shows it: date, a space, time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::string LocalDateTimeText() = 0;
};

}  // namespace velquo
