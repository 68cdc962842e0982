#include "cli/Progress.h"

#include "cli/StopSignals.h"
#include "cli/Terminal.h"

namespace velquo {

Progress::Progress(int total, std::FILE* stream)
    : total_(total), stream_(stream), terminal_(IsTerminal(stream)) {}

void Progress::Advance() {
    ++done_;
    Draw();
}

void Progress::Fail(const std::string& source, const std::string& reason) {
    Clear();
    std::fprintf(stream_, "velquo: %s: %s\n", source.c_str(), reason.c_str());
    StopSignals::CheckStream(stream_);
    Draw();
}

void Progress::Warn(const std::string& source, std::string_view warning) {
    Fail(source, std::string(warning));
}

void Progress::Summary(const std::string& text) {
    Clear();
    std::fprintf(stream_, "%s\n", text.c_str());
    StopSignals::CheckStream(stream_);
}

void Progress::Clear() {
    if (!drawn_) return;
    std::fprintf(stream_, "\r\033[K");
    drawn_ = false;
}

void Progress::Draw() {
    if (!terminal_ || total_ <= 0) return;
    constexpr int Width = 30;
    const int filled = done_ * Width / total_;
    std::fprintf(stream_, "\r[%s%s] %d/%d", std::string(filled, '#').c_str(),
                 std::string(Width - filled, ' ').c_str(), done_, total_);
    std::fflush(stream_);
    StopSignals::CheckStream(stream_);
    drawn_ = true;
}

}  // namespace velquo
