#pragma once

#include <stdexcept>
#include <string>

namespace velquo {

// The output folder could not be created. what() is the text the program has always shown for
// the system's error code: "File not found", "Invalid filename", "File access denied", ...,
// or "I/O error N"; for a name holding a character the system does not allow in names (Windows'
// < > : " | ? *), the command line's words for that, and the window's in WindowWords().
class FolderError : public std::runtime_error {
public:
    explicit FolderError(const std::string& words, std::string windowWords = {})
        : std::runtime_error(words), windowWords_(std::move(windowWords)) {}

    // The window's words where they differ from what(); empty when they do not.
    const std::string& WindowWords() const { return windowWords_; }

private:
    std::string windowWords_;
};

// The message for a Windows-style system error code.
std::string SystemErrorText(int code);

// Creates folder (one level: its parent must exist) unless it is already a directory.
// Throws FolderError when it cannot be created.
void CreateOutputFolder(const std::string& folder);

}  // namespace velquo
