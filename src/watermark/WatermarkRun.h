#pragma once
// The watermark run over the watermark list (ListBox2), on the main thread: the checks of
// sBitBtn3Click, the output folder, WatermarkReportPath, every line from the last to the first
// (watermarked when its file exists, then removed), and the completion report.
//
// The run holds a ListLock on its list from its start until the result lines are shown: it lets
// the window handle messages between pictures, and the lock keeps the user's edits and intake off
// the lines it addresses by position and keeps a second run from starting.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files/OutputFolder.h"
#include "files/OutputPlan.h"
#include "lists/ImageList.h"
#include "report/JobOutcome.h"
#include "report/ReportPaths.h"
#include "services/Clock.h"
#include "services/Dialogs.h"
#include "services/MessagePump.h"
#include "services/Shell.h"
#include "watermark/WatermarkControls.h"

namespace velquo {

// The message for an empty output folder text; the one for a missing watermark picture is
// MissingWatermarkMessage.
inline constexpr std::string_view EmptyFolderMessage = "保存目录不能为空，请先设置保存目录！";

struct WatermarkServices {
    Dialogs& dialogs;
    Shell& shell;
    MessagePump& pump;
    Clock& clock;
};

// What the run reads once, at its start.
struct WatermarkRunSettings {
    std::string FolderText;     // sEdit1 as read: the report's "$path$"
    std::string OutputFolder;   // FolderText with a trailing separator
    std::string WatermarkPath;  // sEdit2 without the blanks and control characters around it
    // The output of every line, planned from the top at the start of the run (see OutputPlan), so
    // that no output writes over another of the run or over a line's file; shared by the copies of
    // these settings.
    std::shared_ptr<OutputPlan> Plan;
    bool RenderToSrgb = false;         // the command line's --srgb; the window keeps profiles
    std::shared_ptr<Mark> MarkToDraw;  // the mark of controls.Options(), made at the start
};

// The steps before the loop: reads the folder, the watermark path and the mark's options, shows
// EmptyFolderMessage, MissingWatermarkMessage (a picture mark only) or why a text mark cannot be
// drawn (caption "提示") and returns nothing when one applies, makes the mark, creates the folder
// (levels: the window's one level, the command line's every one) when it is missing and sets
// reports.WatermarkReportPath. Throws FolderError when the
// folder cannot be created; WatermarkReportPath is then left as it was. The files the lines of list
// name are the run's sources, which no output may replace.
std::optional<WatermarkRunSettings> StartWatermarkRun(WatermarkControls& controls, ReportPaths& reports,
                                                      Dialogs& dialogs, const ImageList& list,
                                                      FolderLevels levels = FolderLevels::One);

// The step for one line: makes line index the current line, takes its path (WatermarkLinePath)
// and, when a file is there, watermarks it into the folder under WatermarkOutputPath (as planned for
// the line, so it may be numbered) with the opacity and position read from controls now; then
// removes the line, whether or not a picture was made. A line whose file a line above it names too
// makes no picture: that line's picture is its output. Returns the output path, or nothing when no
// file was there. A failing picture throws its error ("Gdiplus Error: ...") with the line still in
// the list. With an outcome, a file entry whose file is missing is recorded as failed
// (FileNotFound) and a damaged source as damaged.
std::optional<std::string> WatermarkListLine(ImageList& list, int index, const WatermarkRunSettings& settings,
                                             WatermarkControls& controls, JobOutcome* outcome = nullptr);

// sBitBtn3Click: the whole run. Returns false, doing nothing, while a run holds the list, and
// after showing one of the two messages; true once the result lines are shown. Between lines the
// window handles its pending messages. The report counts the pictures written and names the file
// entries whose file was missing and the damaged sources.
//
// Errors pass to the caller, whose general error report shows them: FolderError when the folder
// cannot be created (the list untouched); a failing picture's error, which ends the run at its
// line (the lines below it gone, that line and those above it kept, no report, the pop-up items
// as they were); FileError when the report cannot be written. The lock is released either way.
bool RunWatermark(ImageList& list, ReportPaths& reports, WatermarkControls& controls,
                  const WatermarkServices& services);

}  // namespace velquo
