#include "compress/CompressBatch.h"

#include <filesystem>

#include "files/OutputFolder.h"
#include "files/Paths.h"
#include "lists/ImageEntry.h"
#include "services/QueuedMainThread.h"
#include "text/SiteDomain.h"

namespace velquo {

std::string MissingFolderMessage(const std::string& folder) {
    return "保存路径" + folder + "不存在，请手动创建文件夹。";
}

CompressBatch::CompressBatch(ImageList& list, ReportPaths& reports, BatchServices services,
                             BatchEvents events)
    : list_(list), reports_(reports), services_(services), events_(std::move(events)) {}

CompressBatch::~CompressBatch() = default;

bool CompressBatch::Button1Click(const CompressControls& controls) {
    if (list_.Locked()) return false;
    for (const std::string& line : list_.Lines()) {
        if (line.find(SiteDomain) != std::string::npos || line.find("压缩完毕") != std::string::npos) {
            list_.Clear();
            break;
        }
    }
    return Start(ReadBatchSettings(controls));
}

bool CompressBatch::Start(const BatchSettings& settings) {
    if (list_.Locked()) return false;
    if (list_.Empty()) {
        services_.dialogs.ShowInformation(EmptyListMessage, MessageCaption);
        return false;
    }
    CreateOutputFolder(settings.OutputFolder);
    std::error_code error;
    if (!std::filesystem::is_directory(PathFromUtf8(settings.OutputFolder), error)) {
        services_.dialogs.ShowInformation(MissingFolderMessage(settings.OutputFolder), MessageCaption);
        return false;
    }
    reports_.ReportPath = ReportFileIn(settings.OutputFolder);
    settings_ = settings;

    lock_.emplace(list_);
    if (events_.ButtonsEnabled) events_.ButtonsEnabled(false);

    // The jobs are read from the entries now; the lock keeps every entry where it is until its
    // worker starts, so this is what reading each entry at its start would give.
    std::vector<CompressJob> jobs;
    jobs.reserve(list_.Lines().size());
    for (const std::string& line : list_.Lines()) {
        CompressJob job;
        job.SourcePath = ImageEntryPath(line);
        job.OutputDir = settings_.OutputDir;
        job.JpegQuality = settings_.JpegQuality;
        job.SizeMode = settings_.SizeMode;
        job.SizeValue = settings_.SizeValue;
        job.RenderToSrgb = settings_.RenderToSrgb;
        jobs.push_back(std::move(job));
    }
    finishError_ = nullptr;
    workers_ = std::make_unique<GroupedWorkers>(std::move(jobs), services_.mainThread,
                                                [this](MyThread& worker) { WorkerDone(worker); });
    workers_->SetWorkerStarting([this](int position) {
        FocusLastEntry();
        if (events_.WorkerStarted) events_.WorkerStarted(position);
    });
    workers_->Start();
    return true;
}

void CompressBatch::FocusLastEntry() {
    if (!list_.Empty()) list_.SetCurrentLine(list_.Count() - 1);
}

void CompressBatch::WorkerDone(MyThread& worker) {
    list_.DeleteLast();
    if (events_.WorkerEnded) events_.WorkerEnded(worker);
    if (DoneCount() >= TotalCount()) Finish();
}

void CompressBatch::Finish() {
    try {
        if (events_.ButtonsEnabled) events_.ButtonsEnabled(true);
        list_.Clear();
        services_.pump.Pause(30);
        WriteCompletionReport(list_, settings_.OutputFolder, TotalCount(), reports_.ReportPath,
                              ReportServices{services_.shell, services_.pump, services_.clock});
    } catch (...) {
        finishError_ = std::current_exception();
    }
    // Told while the list is still held: a message box shown here runs its own event loop, and a
    // new batch started from it would replace the workers whose hook is still on the stack.
    if (finishError_ && events_.FinishFailed) events_.FinishFailed(finishError_);
    lock_.reset();
}

void WaitForBatch(const CompressBatch& batch, QueuedMainThread& mainThread) {
    while (batch.Busy()) mainThread.WaitAndProcess();
    MyThread::WaitUntilNoneAlive();
}

}  // namespace velquo
