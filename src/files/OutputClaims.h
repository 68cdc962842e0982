#pragma once
// The output names of one batch. No output may overwrite another output of the same batch nor any
// of the batch's sources, so a name already claimed in the batch, or naming one of its sources,
// gets " (2)", " (3)" … before its extension. Names are compared as a file system that ignores
// letter case compares them (FoldCase), so "X.jpg" and "x.jpg" are one name on every disk; sources
// are also told by file identity (the same file under another spelling, a link, a hard link). A
// file left from an earlier run that is none of the batch's sources is not in the way: it is
// replaced.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "files/FileIdentity.h"

namespace velquo {

class OutputClaims {
public:
    // sourcePaths: every source of the batch, UTF-8; the ones that are no file are passed over.
    explicit OutputClaims(const std::vector<std::string>& sourcePaths);

    // wantedPath, or the first of its numbered forms that is neither claimed in this batch nor one
    // of its sources; the result is claimed from then on.
    std::string Claim(const std::string& wantedPath);

    // One text for one place as far as the path tells: absolute, "." and ".." resolved, links
    // resolved for the part that exists, letter case folded.
    static std::string NameKey(const std::filesystem::path& path);

private:
    bool Taken(const std::filesystem::path& path) const;

    std::set<std::string> claimed_;      // NameKey of every claim
    std::set<std::string> sourceNames_;  // NameKey of every source
    std::set<FileIdentity> sources_;
};

// path with " (n)" put before the extension of its file name (the part from the name's last
// "."), or appended to a name without one.
std::string NumberedPath(const std::string& path, int n);

}  // namespace velquo
