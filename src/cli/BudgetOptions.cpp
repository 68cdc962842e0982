#include "cli/BudgetOptions.h"

namespace velquo {

SizeBudget ReadBudgetOptions(const ParsedArguments& parsed) {
    SizeBudget budget;
    const std::optional<std::string> maxSize = parsed.Get("--max-size");
    if (parsed.Get("--min-quality") && !maxSize) throw UsageError("--min-quality needs --max-size");
    if (!maxSize) return budget;
    const std::optional<uint64_t> bytes = ParseByteSize(*maxSize);
    if (!bytes)
        throw UsageError(
            "--max-size needs a size such as 200K, 1.5M or a count of bytes (K is 1024 bytes, M "
            "1024K), not \"" +
            *maxSize + "\"");
    if (*bytes < 1 || *bytes > MaxBudgetBytes)
        throw UsageError("--max-size must be 1 byte to " + ByteSizeText(MaxBudgetBytes) + ", not \"" +
                         *maxSize + "\"");
    budget.MaxBytes = *bytes;
    budget.MinQuality = parsed.IntegerIn("--min-quality", DefaultMinQuality, 1, 100);
    return budget;
}

}  // namespace velquo
