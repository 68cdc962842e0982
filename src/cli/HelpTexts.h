#pragma once
// The texts of `velquo --help` and of each command's --help. The man page names the same options;
// a test compares the two, so adding an option here means describing it in dist/velquo.1.scd.

namespace velquo {

extern const char* const UsageText;
extern const char* const CompressHelpText;
extern const char* const WatermarkHelpText;

}  // namespace velquo
