#include "cli/RunTally.h"

#include <filesystem>

#include "cli/CommandLine.h"
#include "cli/FailureWords.h"
#include "cli/StopSignals.h"
#include "files/Paths.h"

namespace velquo {

RunTally::RunTally(int total, ResultsFile& results, std::string verb, std::string folder)
    : total_(total), results_(results), verb_(std::move(verb)), folder_(std::move(folder)), progress_(0) {}

void RunTally::Skipped(const std::string& source, const std::string& output) {
    ++skipped_;
    results_.Record({source, output, PictureResult::Status::Skipped, {}, -1});
}

bool RunTally::SkipIfThere(bool skipExisting, const std::string& source, const std::string& output) {
    std::error_code error;
    if (!skipExisting || !std::filesystem::exists(PathFromUtf8(output), error)) return false;
    Skipped(source, output);
    return true;
}

void RunTally::StartProgress() {
    progress_ = Progress(total_ - skipped_);
}

void RunTally::Written(const std::string& source, const std::string& output, double milliseconds,
                       bool damaged, const std::optional<BudgetChoice>& budget, bool neverLargerKept) {
    ++written_;
    if (neverLargerKept) ++neverLargerKept_;
    if (damaged) progress_.Warn(source, DamagedWords);
    PictureResult result{source, output, PictureResult::Status::Written, {}, milliseconds};
    result.Damaged = damaged;
    if (budget) result.Budget = PictureResult::BudgetMet{budget->Quality, budget->MadeSmaller};
    result.NeverLargerKept = neverLargerKept;
    results_.Record(result);
    progress_.Advance();
}

void RunTally::Failed(const std::string& source, const std::string& output, const std::string& reason,
                      double milliseconds) {
    ++failed_;
    progress_.Fail(source, reason);
    results_.Record({source, output, PictureResult::Status::Failed, reason, milliseconds});
    progress_.Advance();
}

void RunTally::FailedStep(const std::string& what, const std::string& reason) {
    stepFailed_ = true;
    progress_.Fail(what, reason);
}

int RunTally::Finish(const StopSignals& signals) {
    std::string summary = "velquo: ";
    if (signals.Signal() != 0) summary += std::string("stopped by ") + signals.SignalName() + "; ";
    summary += verb_ + " " + std::to_string(written_) + " of " + std::to_string(total_) + " pictures into " +
               folder_;
    if (neverLargerKept_ > 0)
        summary += ", " + std::to_string(neverLargerKept_) + " of them kept as the original (smaller)";
    if (skipped_ > 0) summary += ", " + std::to_string(skipped_) + " skipped (already there)";
    progress_.Summary(summary);
    if (signals.Signal() != 0) return ExitCodeForSignal(signals.Signal());
    return failed_ == 0 && !stepFailed_ && written_ + skipped_ == total_ ? ExitAllWritten : ExitSomeFailed;
}

}  // namespace velquo
