#pragma once
// Every output name of a batch, decided before its first picture starts, in the order of its list:
// the compress and watermark commands and the window's batch and watermark run all name their
// outputs here. So the same list always gives the same names, whatever order the pictures end in,
// and a run started again over the same list finds each picture's output under its own name.
//
// A file listed more than once (a folder walked and the file named again, another spelling, a
// link) is one picture: its output is the one claimed where it was first met, and the later
// listings are repeats that make no output of their own.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/OutputClaims.h"

namespace velquo {

class OutputPlan {
public:
    // sources: the batch's listings in order, UTF-8 paths. wantedOutput(i): the output name the
    // naming rule gives listing i, or nothing for a listing that makes no picture (it gets no
    // output, but its file still keeps its name). Every source protects its own name (OutputClaims).
    OutputPlan(const std::vector<std::string>& sources,
               const std::function<std::optional<std::string>(size_t listing)>& wantedOutput);

    size_t Size() const { return outputs_.size(); }
    // The output of listing i (its first listing's for a repeat); nothing where wantedOutput gave
    // nothing.
    const std::optional<std::string>& OutputOf(size_t listing) const { return outputs_[listing]; }
    // The listing where listing i's file was first met: i itself unless it is a repeat.
    size_t FirstListing(size_t listing) const { return first_[listing]; }
    bool IsRepeat(size_t listing) const { return first_[listing] != listing; }

    // A name for a picture that had none in the plan (its file appeared after the plan was made),
    // claimed after every planned one.
    std::string ClaimLate(const std::string& wantedPath) { return claims_.Claim(wantedPath); }

private:
    OutputClaims claims_;
    std::vector<std::optional<std::string>> outputs_;
    std::vector<size_t> first_;
};

}  // namespace velquo
