#pragma once
// The watermark run of the command line: the pictures on a continuous pool (WorkerPool), each on a
// thread of its own, instead of one after another on the main thread as the window's run takes
// its lines. Every picture is watermarked exactly as WatermarkPicture does it.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "report/JobOutcome.h"
#include "watermark/WatermarkPicture.h"

namespace velquo {

class QueuedMainThread;

struct WatermarkOutcome {
    int Index = 0;                          // into the items
    std::optional<std::string> OutputPath;  // nothing when no file was at the source's path
    bool Failed = false;
    PictureFailure Failure;  // why it failed
    bool Damaged = false;    // written, but the source decoded only as far as it went
    double Milliseconds = 0;
};

// A picture and the folder (ending with a separator) its output goes to; OutputPath, when given,
// is the output's name as planned for the run (see OutputPlan).
struct WatermarkItem {
    std::string Source;
    std::string OutputFolder;
    std::string OutputPath;
};

// Watermarks every item with settings (its own output folder in place of theirs), at most jobs at once, the
// costliest first as far as the decoders' memory allowance lets them, from the last item up among equals.
// onEnded runs on the main thread for each picture as it ends, a picture that got no thread included. Returns
// when every picture has ended or, once stopRequested holds true, when the ones at work have; every thread it
// made has ended by then.
void RunWatermarkPool(const std::vector<WatermarkItem>& items, const WatermarkSettings& settings, int jobs,
                      QueuedMainThread& mainThread,
                      const std::function<void(const WatermarkOutcome&)>& onEnded,
                      const std::atomic<bool>* stopRequested = nullptr);

}  // namespace velquo
