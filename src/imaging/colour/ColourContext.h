#pragma once
// The Little CMS context every profile and transform of the process is made in: its error log
// silenced, since a refused profile is an ordinary outcome here, and its memory counted, so that
// what a cached transform holds is known in bytes.

#include <cstdint>

namespace velquo {

// The context, a cmsContext.
void* ColourContext();

// The bytes Little CMS has allocated in the context on the calling thread, less those it freed
// there: taken before and after making an object, the difference is what the object holds.
int64_t ColourBytesOfThisThread();

}  // namespace velquo
