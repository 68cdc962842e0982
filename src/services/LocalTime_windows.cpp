#include "services/LocalTime.h"

namespace velquo {

std::tm LocalTime(std::time_t time) {
    std::tm local{};
    localtime_s(&local, &time);
    return local;
}

}  // namespace velquo
