#pragma once
// One FreeType library instance. FreeType is not to be used from two threads at once through one
// instance or its faces, so each owner of faces keeps its own and uses it from one thread at a time.

#include <ft2build.h>
#include FT_FREETYPE_H

namespace velquo {

class FreeTypeLibrary {
public:
    FreeTypeLibrary();  // throws std::bad_alloc when FreeType cannot start
    ~FreeTypeLibrary();
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

    FT_Library Get() const { return library_; }

private:
    FT_Library library_ = nullptr;
};

}  // namespace velquo
