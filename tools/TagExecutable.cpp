// velquo-tag: writes a copy of an executable that carries an edition tag, so the copy's window
// title names the edition ("  [name专用版]"). The source is only read.
//   velquo-tag build/velquo velquo-school "某某学校"
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "files/FileIo.h"
#include "files/Paths.h"
#include "text/EditionTag.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: velquo-tag SOURCE OUTPUT EDITION-NAME\n");
        return 2;
    }
    try {
        const std::filesystem::path source = velquo::PathFromUtf8(argv[1]);
        const std::filesystem::path output = velquo::PathFromUtf8(argv[2]);
        std::error_code error;
        if (std::filesystem::equivalent(source, output, error)) {
            std::fprintf(stderr, "velquo-tag: OUTPUT must be a new copy, not SOURCE itself\n");
            return 2;
        }
        const velquo::EditionTail tail =
            velquo::MakeEditionTail(velquo::EditionTagTextFor(argv[3]), velquo::TagKey());
        std::vector<uint8_t> bytes = velquo::ReadWholeFile(source);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        velquo::WriteFileAtomically(output, bytes);
        std::filesystem::permissions(output, std::filesystem::status(source).permissions());
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "velquo-tag: %s\n", failure.what());
        return 1;
    }
    return 0;
}
