#include "files/OutputClaims.h"

#include <algorithm>

#include "files/Paths.h"
#include "text/CaseFolding.h"

namespace velquo {

namespace fs = std::filesystem;

OutputClaims::OutputClaims() {
    std::error_code error;
    workingFolder_ = fs::current_path(error);
}

OutputClaims::OutputClaims(const std::vector<std::string>& sourcePaths) : OutputClaims() {
    for (const std::string& source : sourcePaths) {
        const fs::path path = PathFromUtf8(source);
        if (const std::optional<FileIdentity> identity = IdentityOf(path)) KeepSource(path, *identity);
    }
}

void OutputClaims::KeepSource(const fs::path& path, const FileIdentity& identity) {
    sources_.insert(identity);
    sourceNames_.insert(NameKey(path));
}

std::string OutputClaims::NameKey(const fs::path& path) {
    std::error_code error;
    fs::path absolute = path.is_absolute() ? path : workingFolder_ / path;
    if (absolute.filename().empty() || absolute.filename() == "." || absolute.filename() == "..")
        absolute = absolute.lexically_normal().parent_path();  // a folder's own name, not its last "."
    const fs::path folder = absolute.parent_path();
    auto known = folders_.find(folder);
    if (known == folders_.end()) {
        fs::path resolved = fs::weakly_canonical(folder, error);
        if (error) resolved = folder;
        known = folders_.emplace(folder, FoldCase(Utf8FromPath(resolved / ""))).first;
    }
    return known->second + FoldCase(Utf8FromPath(absolute.filename()));
}

bool OutputClaims::Taken(const fs::path& path, const std::string& key) const {
    if (claimed_.count(key) != 0 || sourceNames_.count(key) != 0) return true;
    if (sources_.empty()) return false;
    const std::optional<FileIdentity> identity = IdentityOf(path);
    return identity && sources_.count(*identity) != 0;
}

std::string OutputClaims::Claim(const std::string& wantedPath) {
    std::string path = wantedPath;
    std::string key = NameKey(PathFromUtf8(path));
    for (int n = 2; Taken(PathFromUtf8(path), key); ++n) {
        path = NumberedPath(wantedPath, n);
        key = NameKey(PathFromUtf8(path));
    }
    claimed_.insert(std::move(key));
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
