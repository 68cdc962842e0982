#include "services/SystemClock.h"

namespace velquo {

std::string LocalDateTimeText(std::time_t time) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &time);
#else
    localtime_r(&time, &local);
#endif
    char text[64];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, length);
}

std::string SystemClock::LocalDateTimeText() {
    return velquo::LocalDateTimeText(std::time(nullptr));
}

}  // namespace velquo
