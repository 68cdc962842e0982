#include "services/LocalTime.h"

namespace velquo {

std::tm LocalTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

}  // namespace velquo
