#pragma once
// The texts of `velquo compress --help` and `velquo watermark --help`: every option on a line of
// its own, "  --option ARG  description", so that other documentation can be checked against them.

namespace velquo {

extern const char* const CompressHelp;
extern const char* const WatermarkHelp;

}  // namespace velquo
