#pragma once

#include <stdexcept>
#include <string>

namespace velquo {

// The output folder could not be created. what() is the text the program has always shown for
// the system's error code: "File not found", "Invalid filename", "File access denied", ...,
// or "I/O error N".
class FolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message for a Windows-style system error code.
std::string SystemErrorText(int code);

// Creates folder (one level: its parent must exist) unless it is already a directory.
// Throws FolderError when it cannot be created.
void CreateOutputFolder(const std::string& folder);

}  // namespace velquo
