#pragma once
// The output names of one batch. No output may overwrite another output of the same batch nor any
// of the batch's sources, so a name already claimed in the batch, or naming one of its sources,
// gets " (2)", " (3)" … before its extension. Names are compared as a file system that ignores
// letter case compares them (FoldCase), so "X.jpg" and "x.jpg" are one name on every disk; sources
// are also told by file identity (the same file under another spelling, a link, a hard link). A
// file left from an earlier run that is none of the batch's sources is not in the way: it is
// replaced.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/FileIdentity.h"

namespace velquo {

class OutputClaims {
public:
    OutputClaims();
    // sourcePaths: every source of the batch, UTF-8; the ones that are no file are passed over.
    explicit OutputClaims(const std::vector<std::string>& sourcePaths);

    // Adds a source of the batch, whose identity the caller has looked up already.
    void KeepSource(const std::filesystem::path& path, const FileIdentity& identity);

    // wantedPath, or the first of its numbered forms that is neither claimed in this batch nor one
    // of its sources; the result is claimed from then on.
    std::string Claim(const std::string& wantedPath);

private:
    // One text for one name as far as the path tells: its folder made absolute with ".", ".." and
    // links resolved as far as it exists, then the file name itself (a link there is the name that
    // is replaced, not what it leads to), letter case folded.
    std::string NameKey(const std::filesystem::path& path);
    bool Taken(const std::filesystem::path& path, const std::string& key) const;

    std::set<std::string> claimed_;      // NameKey of every claim
    std::set<std::string> sourceNames_;  // NameKey of every source
    std::set<FileIdentity> sources_;
    std::filesystem::path workingFolder_;  // what relative paths start from, asked once
    // Folders as NameKey resolves them: a batch has many files and few folders.
    std::map<std::filesystem::path, std::string> folders_;
};

// path with " (n)" put before the extension of its file name (the part from the name's last
// "."), or appended to a name without one.
std::string NumberedPath(const std::string& path, int n);

}  // namespace velquo
