#include "cli/ConsoleDialogs.h"

namespace velquo {

void ConsoleDialogs::ShowInformation(std::string_view text, std::string_view) {
    std::fprintf(stream_, "velquo: %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace velquo
