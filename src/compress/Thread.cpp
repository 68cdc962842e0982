#include "compress/Thread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "compress/CompressImage.h"
#include "compress/FailureOf.h"
#include "compress/OutputName.h"
#include "compress/WorkerMemory.h"
#include "exif/CopyExif.h"

namespace velquo {

namespace {

// Workers whose hook has not returned yet, and threads that have not finished tearing down.
std::mutex aliveMutex;
std::condition_variable aliveChanged;
int alive = 0;
int threads = 0;
int hooksRunning = 0;  // hooks on the main thread's stack; their workers wait for them

MyThread::ThreadStarter& Starter() {
    static MyThread::ThreadStarter starter;
    return starter;
}

void StartThread(std::function<void()> body) {
    if (const MyThread::ThreadStarter& starter = Starter()) {
        starter(std::move(body));
        return;
    }
    std::thread(std::move(body)).detach();
}

}  // namespace

MyThread::MyThread(CompressJob job, CompletionHook onDone, MainThread& mainThread, CoreTurn turn)
    : job_(std::move(job)), onDone_(std::move(onDone)), mainThread_(mainThread), turn_(std::move(turn)) {}

void MyThread::Create(CompressJob job, CompletionHook onDone, MainThread& mainThread, CoreTurn turn) {
    KeepWorkerMemoryReturnable();
    Launch(std::shared_ptr<MyThread>(
        new MyThread(std::move(job), std::move(onDone), mainThread, std::move(turn))));
}

void MyThread::CreateOrFail(CompressJob job, CompletionHook onDone, MainThread& mainThread, CoreTurn turn) {
    KeepWorkerMemoryReturnable();
    // Held here as well: a thread that cannot be made takes its copy down with it.
    std::shared_ptr<MyThread> worker(
        new MyThread(std::move(job), std::move(onDone), mainThread, std::move(turn)));
    try {
        Launch(worker);
        return;
    } catch (const std::exception& error) {
        worker->fatalError_ = std::string("no thread could be started for the picture: ") + error.what();
    }
    worker->failure_ = {worker->job_.SourcePath, Status::Aborted, 0, worker->fatalError_};
    worker->failed_ = true;
    worker->turn_.Release();
    worker->onDone_(*worker);
}

void MyThread::Launch(std::shared_ptr<MyThread> worker) {
    {
        std::lock_guard lock(aliveMutex);
        ++alive;
        ++threads;
    }
    try {
        // A shared owner: std::function needs a copyable body.
        std::shared_ptr<MyThread> running(std::move(worker));
        StartThread([running]() mutable {
            running->Run();
            running.reset();
            std::lock_guard lock(aliveMutex);
            --threads;
            aliveChanged.notify_all();
        });
    } catch (...) {
        std::lock_guard lock(aliveMutex);
        --alive;
        --threads;
        throw;
    }
}

std::unique_ptr<MyThread> MyThread::NotStarted(CompressJob job, std::string reason, MainThread& mainThread) {
    std::unique_ptr<MyThread> worker(new MyThread(std::move(job), {}, mainThread, {}));
    worker->failed_ = true;
    worker->fatalError_ = std::move(reason);
    worker->failure_ = {worker->job_.SourcePath, Status::Aborted, 0, worker->fatalError_};
    return worker;
}

void MyThread::SetThreadStarter(ThreadStarter starter) {
    Starter() = std::move(starter);
}

void MyThread::Execute() {
    outputPath_ = job_.OutputPath.empty()
                      ? CompressOutputPath(job_.SourcePath, job_.OutputDir, job_.Output.Format)
                      : job_.OutputPath;
    if (job_.Repeat) return;
    DecodeNotes notes;
    const ProfileHandling profiles =
        job_.RenderToSrgb ? ProfileHandling::RenderToSrgb : ProfileHandling::Carry;
    const bool boxed = IsBoxSizing(job_.SizeMode);
    if (job_.Budget.On() || job_.Output.AnyOn() || boxed) {
        const PictureWritten written =
            CompressImageAs(job_.SourcePath, outputPath_, job_.JpegQuality,
                            SizeRequest{job_.SizeMode, job_.SizeValue, job_.SizeHeight}, job_.Output,
                            job_.Budget, profiles, &notes);
        budget_ = written.Budget;
        neverLargerKept_ = written.NeverLargerKept;
        damaged_ = notes.Damaged;
        return;
    }
    CompressImage(job_.SourcePath, outputPath_, job_.JpegQuality, job_.SizeMode, job_.SizeValue, profiles,
                  &notes);
    damaged_ = notes.Damaged;
    CopyExif(job_.SourcePath, outputPath_);
}

void MyThread::Run() {
    std::optional<std::chrono::steady_clock::time_point> started;
    try {
        turn_.Wait();
        started = std::chrono::steady_clock::now();
        Execute();
    } catch (const std::exception& error) {
        failed_ = true;
        fatalError_ = error.what();
        failure_ = FailureOf(job_.SourcePath, std::current_exception());
    } catch (...) {
        failed_ = true;
        fatalError_ = "unknown error";
        failure_ = FailureOf(job_.SourcePath, std::current_exception());
    }
    if (started)
        milliseconds_ =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - *started).count();
    turn_.Release();
    try {
        mainThread_.RunAndWait([this] {
            // Counted out before the hook runs, as the hook may start the next group.
            {
                std::lock_guard lock(aliveMutex);
                --alive;
                ++hooksRunning;
            }
            struct HookEnds {
                ~HookEnds() {
                    std::lock_guard lock(aliveMutex);
                    --hooksRunning;
                    aliveChanged.notify_all();
                }
            } hookEnds;
            onDone_(*this);
        });
    } catch (...) {
        // The hook's own failure is the main thread's business; the worker just ends.
    }
}

int MyThread::AliveCount() {
    std::lock_guard lock(aliveMutex);
    return alive;
}

void MyThread::WaitUntilNoneAlive() {
    std::unique_lock lock(aliveMutex);
    aliveChanged.wait(lock, [] { return threads <= hooksRunning; });
}

}  // namespace velquo
