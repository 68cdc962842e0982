#pragma once
// The window's dialogs as a service: the engine asks, the front end shows. The window passes a
// Qt-backed one; the command line and the tests pass their own.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquo {

// The caption of every information message of the jobs.
inline constexpr std::string_view MessageCaption = "提示";

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message box with caption, an information icon and an OK button; returns when it is closed.
    virtual void ShowInformation(std::string_view text, std::string_view caption) = 0;

    // The picture-open dialog (several files may be chosen); the chosen files' full paths in the
    // dialog's order, or none when the user cancels.
    virtual std::vector<std::string> OpenPictures() = 0;

    // The folder browser with title, opened at startFolder or its nearest existing parent; the
    // chosen folder, or nothing when the user cancels.
    virtual std::optional<std::string> PickFolder(std::string_view title, std::string_view startFolder) = 0;
};

}  // namespace velquo
