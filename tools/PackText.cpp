// velquo-pack: prints the packed form of each argument (UTF-8), for the table of packed texts.
//   velquo-pack "_Velquo压缩"
#include <cstdio>

#include "text/PackedText.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: velquo-pack TEXT...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string packed = velquo::PackText(argv[i]);
        std::printf("%s\n", packed.c_str());
    }
    return 0;
}
