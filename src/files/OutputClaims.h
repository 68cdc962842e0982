#pragma once
// The output names of one batch. No output may overwrite another output of the same batch nor any
// of the batch's sources, so a name already claimed in the batch, or naming one of its sources,
// gets " (2)", " (3)" … before its extension. Sources are compared by file identity (the same
// file under another spelling, a link, a hard link), not by how their paths are written. A file
// left from an earlier run that is none of the batch's sources is not in the way: it is replaced.

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velquo {

class OutputClaims {
public:
    // sourcePaths: every source of the batch, UTF-8; the ones that are no file are passed over.
    explicit OutputClaims(const std::vector<std::string>& sourcePaths);

    // wantedPath, or the first of its numbered forms that is neither claimed in this batch nor one
    // of its sources; the result is claimed from then on.
    std::string Claim(const std::string& wantedPath);

private:
    bool Taken(const std::filesystem::path& path) const;
    static std::string Key(const std::filesystem::path& path);

    std::set<std::string> claimed_;
    // Existing files not to write over (sources), by size: only files of one size can be one file.
    std::multimap<uintmax_t, std::filesystem::path> kept_;
};

// path with " (n)" put before the extension of its file name (the part from the name's last
// "."), or appended to a name without one.
std::string NumberedPath(const std::string& path, int n);

}  // namespace velquo
