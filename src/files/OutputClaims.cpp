#include "files/OutputClaims.h"

#include <algorithm>

#include "files/Paths.h"
#include "text/CaseFolding.h"

namespace velquo {

namespace fs = std::filesystem;

OutputClaims::OutputClaims(const std::vector<std::string>& sourcePaths) {
    for (const std::string& source : sourcePaths) {
        const fs::path path = PathFromUtf8(source);
        std::error_code error;
        if (!fs::is_regular_file(path, error)) continue;
        if (const std::optional<FileIdentity> identity = IdentityOf(path)) sources_.insert(*identity);
        sourceNames_.insert(NameKey(path));
    }
}

std::string OutputClaims::NameKey(const fs::path& path) {
    std::error_code error;
    fs::path normal = fs::weakly_canonical(path, error);
    if (error) normal = fs::absolute(path, error).lexically_normal();
    return FoldCase(Utf8FromPath(normal));
}

bool OutputClaims::Taken(const fs::path& path) const {
    const std::string key = NameKey(path);
    if (claimed_.count(key) != 0 || sourceNames_.count(key) != 0) return true;
    if (sources_.empty()) return false;
    const std::optional<FileIdentity> identity = IdentityOf(path);
    return identity && sources_.count(*identity) != 0;
}

std::string OutputClaims::Claim(const std::string& wantedPath) {
    std::string path = wantedPath;
    for (int n = 2; Taken(PathFromUtf8(path)); ++n) path = NumberedPath(wantedPath, n);
    claimed_.insert(NameKey(PathFromUtf8(path)));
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
