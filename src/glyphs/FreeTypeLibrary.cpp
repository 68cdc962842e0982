#include "glyphs/FreeTypeLibrary.h"

#include <new>

namespace velquo {

FreeTypeLibrary::FreeTypeLibrary() {
    if (FT_Init_FreeType(&library_) != 0) throw std::bad_alloc();
}

FreeTypeLibrary::~FreeTypeLibrary() {
    FT_Done_FreeType(library_);
}

}  // namespace velquo
