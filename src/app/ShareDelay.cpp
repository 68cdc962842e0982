#include "app/ShareDelay.h"

namespace velquo {

std::time_t FallbackCreationTime() {
    std::tm fallback{};
    fallback.tm_year = 2010 - 1900;
    fallback.tm_mon = 8 - 1;
    fallback.tm_mday = 8;
    fallback.tm_hour = 11;
    fallback.tm_min = 11;
    fallback.tm_sec = 11;
    fallback.tm_isdst = -1;
    return std::mktime(&fallback);
}

bool ShareButtonsShown(std::optional<std::time_t> created, std::time_t now) {
    const std::time_t start = created.value_or(FallbackCreationTime());
    return !(start + ShareDelaySeconds > now);
}

}  // namespace velquo
