#pragma once
// What the window's creation reads from outside: the clock and its own executable file.

#include <ctime>
#include <optional>
#include <string>

#include "text/EditionTag.h"

namespace velquo {

struct StartupFacts {
    std::optional<std::time_t> ExeCreated;  // nothing when unknown
    std::time_t Now = 0;
    EditionTail ExeTail{};  // zeros when unreadable
};

// The running executable's birth time and last EditionTagSize bytes, and the time now.
StartupFacts ReadStartupFacts();

// What start-up makes of the facts: whether the share buttons show, and the window title.
struct StartupState {
    bool ShareButtonsShown = false;
    std::string Title;
};
StartupState StartupStateFrom(const StartupFacts& facts, const TagKeyBytes& key);

}  // namespace velquo
