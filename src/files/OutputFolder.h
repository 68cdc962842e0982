#pragma once

#include <cstdint>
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

// How much of an output folder's path a front end makes: the window one level (its parent must
// exist), the command line every level that is missing.
enum class FolderLevels : uint8_t { One, Every };

// Creates folder unless it is already a directory, one level or every missing one. A name holding
// a character the system does not allow is refused before anything is made. Throws FolderError
// when it cannot be created:
//  - One: what() as the system's error code says (a missing parent is "Invalid filename"); a
//    missing parent, or a file where a folder should be, is told in the window's words as well;
//  - Every: "cannot create the folder LEVEL: WHY", naming the level that could not be made.
void CreateOutputFolder(const std::string& folder, FolderLevels levels = FolderLevels::One);

}  // namespace velquo
