#include "services/SystemClock.h"

#include "services/LocalTime.h"

namespace velquo {

std::string LocalDateTimeText(std::time_t time) {
    const std::tm local = LocalTime(time);
    char text[64];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, length);
}

std::string SystemClock::LocalDateTimeText() {
    return velquo::LocalDateTimeText(std::time(nullptr));
}

}  // namespace velquo
