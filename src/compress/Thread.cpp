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
        std::thread([worker = std::move(worker)]() mutable {
            worker->Run();
            worker.reset();
            std::lock_guard lock(aliveMutex);
            --threads;
            aliveChanged.notify_all();
        }).detach();
    } catch (...) {
        std::lock_guard lock(aliveMutex);
        --alive;
        --threads;
        throw;
    }
}

void MyThread::Execute() {
    outputPath_ = CompressOutputPath(job_.SourcePath, job_.OutputDir);
    CompressImage(job_.SourcePath, outputPath_, job_.JpegQuality, job_.SizeMode, job_.SizeValue,
                  job_.RenderToSrgb ? ProfileHandling::RenderToSrgb : ProfileHandling::Carry);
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
            }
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
    aliveChanged.wait(lock, [] { return threads == 0; });
}

}  // namespace velquo
