#pragma once

#include <cstdio>

#include "services/Dialogs.h"

namespace velquo {

// Dialogs for the command line: information messages go to standard error as "velquo: text";
// there is no one to pick files or folders, so those come back empty.
class ConsoleDialogs : public Dialogs {
public:
    explicit ConsoleDialogs(std::FILE* stream = stderr) : stream_(stream) {}
    void ShowInformation(std::string_view text, std::string_view caption) override;
    std::vector<std::string> OpenPictures() override { return {}; }
    std::optional<std::string> PickFolder(std::string_view, std::string_view) override {
        return std::nullopt;
    }

private:
    std::FILE* stream_;
};

}  // namespace velquo
