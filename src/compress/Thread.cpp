#include "compress/Thread.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "compress/CompressImage.h"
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
    std::unique_ptr<MyThread> worker(
        new MyThread(std::move(job), std::move(onDone), mainThread, std::move(turn)));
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
    return worker;
}

void MyThread::SetThreadStarter(ThreadStarter starter) {
    Starter() = std::move(starter);
}

void MyThread::Execute() {
    outputPath_ = CompressOutputPath(job_.SourcePath, job_.OutputDir);
    CompressImage(job_.SourcePath, outputPath_, job_.JpegQuality, job_.SizeMode, job_.SizeValue);
    CopyExif(job_.SourcePath, outputPath_);
}

void MyThread::Run() {
    try {
        turn_.Wait();
        Execute();
    } catch (const std::exception& error) {
        failed_ = true;
        fatalError_ = error.what();
    } catch (...) {
        failed_ = true;
        fatalError_ = "unknown error";
    }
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
