#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace velquo {

// Progress of a command on standard error: a bar redrawn in place on a terminal, nothing
// otherwise. Failure lines and the summary are printed whatever the stream is; a stream whose
// reader has gone stops the run (StopSignals::CheckStream).
class Progress {
public:
    Progress(int total, std::FILE* stream = stderr);
    void Advance();
    void Fail(const std::string& source, const std::string& reason);
    // A picture that was written but deserves a word (its source was damaged); same form as Fail.
    void Warn(const std::string& source, std::string_view warning);
    void Summary(const std::string& text);

private:
    void Clear();
    void Draw();

    int total_;
    int done_ = 0;
    std::FILE* stream_;
    bool terminal_;
    bool drawn_ = false;
};

}  // namespace velquo
