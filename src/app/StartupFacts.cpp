#include "app/StartupFacts.h"

#include <algorithm>

#include "app/Platform.h"
#include "app/ShareDelay.h"
#include "files/FileTail.h"
#include "text/WindowTitle.h"

namespace velquo {

StartupFacts ReadStartupFacts() {
    StartupFacts facts;
    const std::filesystem::path exe = ExecutablePath();
    facts.Now = std::time(nullptr);
    if (!exe.empty()) {
        facts.ExeCreated = FileBirthTime(exe);
        const std::vector<uint8_t> tail = ReadFileTail(exe, EditionTagSize);
        std::copy(tail.begin(), tail.end(), facts.ExeTail.begin());
    }
    return facts;
}

StartupState StartupStateFrom(const StartupFacts& facts, const TagKeyBytes& key) {
    StartupState state;
    state.ShareButtonsShown = ShareButtonsShown(facts.ExeCreated, facts.Now);
    state.Title = WindowTitle(EditionName(EditionTagText(facts.ExeTail, key)));
    return state;
}

}  // namespace velquo
