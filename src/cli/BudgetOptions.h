#pragma once
// --max-size and --min-quality: the size budget of `velquo compress`.

#include "cli/Arguments.h"
#include "compress/SizeBudget.h"

namespace velquo {

// The budget the options give; off without --max-size. Throws UsageError for a size that is no
// size or lies outside 1 byte to MaxBudgetBytes, a --min-quality outside 1 to 100, and a
// --min-quality without --max-size.
SizeBudget ReadBudgetOptions(const ParsedArguments& parsed);

}  // namespace velquo
