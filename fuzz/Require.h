#pragma once
// A rule every input must keep. A broken rule aborts, which the fuzzer reports with the input.

#include <cstdio>
#include <cstdlib>

namespace velquo::fuzz {

inline void Require(bool holds, const char* rule) {
    if (!holds) {
        std::fprintf(stderr, "broken rule: %s\n", rule);
        std::abort();
    }
}

}  // namespace velquo::fuzz
