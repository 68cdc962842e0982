#include "files/OutputPlan.h"

#include <map>
#include <variant>

#include "files/FileIdentity.h"
#include "files/Paths.h"

namespace velquo {

namespace fs = std::filesystem;

namespace {

// What tells two listings of one file: its identity while it exists, else its spelling made
// absolute and canonical as far as it goes. Letter case is kept: on a disk that heeds it, two names
// that differ only in case are two files, and on one that ignores it they share an identity.
using SourceKey = std::variant<FileIdentity, std::string>;

SourceKey KeyOf(const fs::path& path, const std::optional<FileIdentity>& identity) {
    if (identity) return *identity;
    std::error_code error;
    fs::path normal = fs::weakly_canonical(path, error);
    if (error) normal = fs::absolute(path, error).lexically_normal();
    return Utf8FromPath(normal);
}

}  // namespace

OutputPlan::OutputPlan(const std::vector<std::string>& sources,
                       const std::function<std::optional<std::string>(size_t listing)>& wantedOutput) {
    outputs_.reserve(sources.size());
    first_.reserve(sources.size());
    std::vector<SourceKey> keys;
    keys.reserve(sources.size());
    for (const std::string& source : sources) {
        const fs::path path = PathFromUtf8(source);
        const std::optional<FileIdentity> identity = IdentityOf(path);
        if (identity) claims_.KeepSource(path, *identity);
        keys.push_back(KeyOf(path, identity));
    }
    std::map<SourceKey, size_t> firstOf;
    for (size_t i = 0; i < sources.size(); ++i) {
        const size_t first = firstOf.emplace(std::move(keys[i]), i).first->second;
        first_.push_back(first);
        if (first != i) {
            std::optional<std::string> same = outputs_[first];
            outputs_.push_back(std::move(same));
            continue;
        }
        std::optional<std::string> wanted = wantedOutput(i);
        outputs_.push_back(wanted ? std::optional(claims_.Claim(*wanted)) : std::nullopt);
    }
}

}  // namespace velquo
