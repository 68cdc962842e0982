#include "files/OutputClaims.h"

#include <algorithm>

#include "files/Paths.h"

namespace velquo {

namespace fs = std::filesystem;

OutputClaims::OutputClaims(const std::vector<std::string>& sourcePaths) {
    for (const std::string& source : sourcePaths) {
        const fs::path path = PathFromUtf8(source);
        std::error_code error;
        if (!fs::is_regular_file(path, error)) continue;
        const uintmax_t size = fs::file_size(path, error);
        if (!error) kept_.emplace(size, path);
    }
}

// One spelling for one place, as far as the path itself tells: absolute, "." and ".." resolved,
// links resolved for the part that exists.
std::string OutputClaims::Key(const fs::path& path) {
    std::error_code error;
    fs::path normal = fs::weakly_canonical(path, error);
    if (error) normal = fs::absolute(path, error).lexically_normal();
    return Utf8FromPath(normal);
}

bool OutputClaims::Taken(const fs::path& path) const {
    if (claimed_.count(Key(path)) != 0) return true;
    std::error_code error;
    if (!fs::exists(path, error)) return false;
    const uintmax_t size = fs::file_size(path, error);
    if (error) return false;
    const auto [first, last] = kept_.equal_range(size);
    return std::any_of(first, last, [&](const auto& kept) {
        std::error_code ignored;
        return fs::equivalent(path, kept.second, ignored);
    });
}

std::string OutputClaims::Claim(const std::string& wantedPath) {
    std::string path = wantedPath;
    for (int n = 2; Taken(PathFromUtf8(path)); ++n) path = NumberedPath(wantedPath, n);
    claimed_.insert(Key(PathFromUtf8(path)));
    return path;
}

std::string NumberedPath(const std::string& path, int n) {
    const auto separator = std::find_if(path.rbegin(), path.rend(), IsPathSeparator);
    const size_t nameStart = static_cast<size_t>(path.rend() - separator);
    const size_t dot = path.rfind('.');
    const size_t at = dot == std::string::npos || dot <= nameStart ? path.size() : dot;
    return path.substr(0, at) + " (" + std::to_string(n) + ")" + path.substr(at);
}

}  // namespace velquo
