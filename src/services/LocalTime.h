#pragma once
// The system's local time of a moment (LocalTime_posix.cpp, LocalTime_windows.cpp).

#include <ctime>

namespace velquo {

std::tm LocalTime(std::time_t time);

}  // namespace velquo
