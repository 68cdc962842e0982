#pragma once

#include <ctime>
#include <optional>

namespace velquo {

// The share buttons appear seven days after the executable was created.
inline constexpr std::time_t ShareDelaySeconds = 7 * 24 * 60 * 60;

// The date used when the executable's creation time is unknown: 8 August 2010 11:11:11, local.
std::time_t FallbackCreationTime();

// True from the moment seven days have passed since created (that moment included). An unknown
// creation time counts as the fallback date, which lies in the past.
bool ShareButtonsShown(std::optional<std::time_t> created, std::time_t now);

}  // namespace velquo
