#pragma once
// A font file made known to the system's font lists for one test: on Windows an entry in the
// user's own Fonts key (as "install for this user" writes it, with the file's full path), removed
// again afterwards; on Linux nothing, since fontconfig lists the installed fonts already.

#include <string>

namespace velquo::test {

class FontRegistration {
public:
    FontRegistration(const std::string& file, const std::string& entryName);
    ~FontRegistration();
    // Whether this system lists fonts by such entries (Windows), so that the entry is one to find.
    static bool ListsEntries();
    FontRegistration(const FontRegistration&) = delete;
    FontRegistration& operator=(const FontRegistration&) = delete;

private:
    std::string entryName_;
};

}  // namespace velquo::test
