#include "cli/PathListFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/Arguments.h"
#include "files/FileOpen.h"
#include "files/Paths.h"

namespace velquo {

namespace {

std::string ReadAll(std::FILE* stream) {
    std::string bytes;
    char buffer[1 << 16];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) bytes.append(buffer, got);
    return bytes;
}

}  // namespace

std::vector<std::string> SplitPathList(const std::string& bytes, bool nulSeparated) {
    const char separator = nulSeparated ? '\0' : '\n';
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find(separator, start);
        if (end == std::string::npos) end = bytes.size();
        if (end > start) paths.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

std::vector<std::string> ReadPathList(const std::string& file, bool nulSeparated) {
    if (file == "-") {
        const std::string bytes = ReadAll(stdin);
        if (std::ferror(stdin)) throw UsageError("cannot read the paths from standard input");
        return SplitPathList(bytes, nulSeparated);
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(OpenFile(PathFromUtf8(file), "rb"), &std::fclose);
    if (!stream) throw UsageError("cannot read --from " + file + ": " + std::strerror(errno));
    const std::string bytes = ReadAll(stream.get());
    if (std::ferror(stream.get())) throw UsageError("cannot read --from " + file);
    return SplitPathList(bytes, nulSeparated);
}

}  // namespace velquo
