#pragma once
// The options of `velquo compress` beyond the window's controls: sizes by width, height or box,
// and the output's settings (--no-enlarge, --never-larger, --progressive, --optimize, --strip,
// --keep-dates, --to). Each fills one field of the settings the window's "更多设置" dialog fills.

#include <set>
#include <string>

#include "cli/Arguments.h"
#include "compress/BatchSettings.h"

namespace velquo {

// Their names: those that take a value, and the flags.
const std::set<std::string>& MoreCompressValueOptions();
const std::set<std::string>& MoreCompressFlags();

// The size options a run may give one of, in the order --help names them.
extern const char* const SizeOptionNames[6];

// Throws UsageError naming both when more than one size option is given.
void CheckOneSizeOption(const ParsedArguments& parsed);

// The choices the options give. Throws UsageError for a value that is no size (--width 0, --fit
// 800), an unknown --strip or --to, and JPEG's coding options with --to webp.
MoreCompressChoices ReadMoreCompressOptions(const ParsedArguments& parsed);

}  // namespace velquo
