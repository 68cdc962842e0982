#include "cli/ConsoleDialogs.h"

#include "cli/StopSignals.h"

namespace velquo {

void ConsoleDialogs::ShowInformation(std::string_view text, std::string_view) {
    std::fprintf(stream_, "velquo: %.*s\n", static_cast<int>(text.size()), text.data());
    StopSignals::CheckStream(stream_);
}

}  // namespace velquo
