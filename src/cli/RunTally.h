#pragma once
// What a command's run did, picture by picture: the counts, a line on standard error for every
// failure, the progress bar, the --results lines, and at the end the summary and the exit code.

#include <optional>
#include <string>
#include <string_view>

#include "cli/Progress.h"
#include "cli/ResultsFile.h"
#include "compress/CompressToBudget.h"

namespace velquo {

class StopSignals;

class RunTally {
public:
    // total: every picture named, skipped ones included; verb: "compressed" or "watermarked".
    RunTally(int total, ResultsFile& results, std::string verb, std::string folder);

    // Skipped pictures are told before the others start; the bar counts only the others.
    void Skipped(const std::string& source, const std::string& output);
    // With skipExisting, a picture whose output is there already is Skipped; true then.
    bool SkipIfThere(bool skipExisting, const std::string& source, const std::string& output);
    void StartProgress();
    // damaged: the source was cut short or corrupt and written as far as it decoded, which is
    // told on standard error and in the results line; budget: how the picture's size budget was
    // met, when it had one; neverLargerKept: the source's own bytes were written, being smaller.
    void Written(const std::string& source, const std::string& output, double milliseconds,
                 bool damaged = false, const std::optional<BudgetChoice>& budget = std::nullopt,
                 bool neverLargerKept = false);
    void Failed(const std::string& source, const std::string& output, const std::string& reason,
                double milliseconds = -1);
    // A failure that belongs to no picture (the output folder, the report).
    void FailedStep(const std::string& what, const std::string& reason);

    // Prints the summary; returns the exit code: 128 + the signal when one stopped the run, 0 when
    // every picture was written or skipped (and no step failed), 1 otherwise.
    int Finish(const StopSignals& signals);

private:
    int total_;
    ResultsFile& results_;
    std::string verb_;
    std::string folder_;
    int written_ = 0;
    int failed_ = 0;
    int skipped_ = 0;
    int neverLargerKept_ = 0;
    bool stepFailed_ = false;
    Progress progress_;
};

}  // namespace velquo
