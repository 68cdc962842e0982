#pragma once
// MyThread: the compression worker. One thread per picture; it compresses its picture, carries the
// source's metadata over, hands its completion hook to the main thread and waits there until the
// hook has returned, then disposes of itself. Errors end the picture, never the program: the
// worker absorbs them and keeps the text for the hook to read.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "compress/CompressJob.h"
#include "compress/CompressToBudget.h"
#include "compress/CoreTurns.h"
#include "report/JobOutcome.h"
#include "services/MainThread.h"

namespace velquo {

class MyThread {
public:
    using CompletionHook = std::function<void(MyThread&)>;

    // Creates a worker for job and starts it at once, its hook already attached. The worker owns
    // itself: no reference to it stays valid after its hook has returned. With a turn, it waits
    // for that turn before its work and gives it up before its hook.
    // Throws when the system refuses the thread; the worker is then gone and its hook never runs.
    static void Create(CompressJob job, CompletionHook onDone, MainThread& mainThread, CoreTurn turn = {});
    // As Create, except that when the system gives no thread the picture fails with that reason:
    // its turn is given up and its hook runs at once, on the calling (main) thread.
    static void CreateOrFail(CompressJob job, CompletionHook onDone, MainThread& mainThread, CoreTurn turn);

    // A picture whose worker could not be started: a failed worker with reason as its error, never
    // run, for the batch to count and report as it does an ended one.
    static std::unique_ptr<MyThread> NotStarted(CompressJob job, std::string reason, MainThread& mainThread);

    // Starts a thread that runs body to its end; throws as std::thread does when refused.
    using ThreadStarter = std::function<void(std::function<void()> body)>;
    // Replaces how workers get their thread (a test refuses some); empty restores std::thread.
    static void SetThreadStarter(ThreadStarter starter);

    const CompressJob& Job() const { return job_; }
    const std::string& OutputPath() const { return outputPath_; }
    // The text of the error that ended the picture, empty when it was written.
    const std::string& FatalError() const { return fatalError_; }
    bool Failed() const { return failed_; }
    // What ended the picture, when Failed().
    const PictureFailure& Failure() const { return failure_; }
    // The picture was written, but its source was damaged and decoded only as far as it went.
    bool Damaged() const { return damaged_; }
    // How its size budget was met, when the job had one and the picture was written.
    const std::optional<BudgetChoice>& Budget() const { return budget_; }
    // The picture's output is its source's own bytes, which were fewer than the output's would be.
    bool NeverLargerKept() const { return neverLargerKept_; }
    // How long the picture's own work took (after its turn came), in milliseconds.
    double Milliseconds() const { return milliseconds_; }

    // Workers that are still at work or waiting for their hook to run.
    static int AliveCount();
    // Blocks until every worker's thread has ended, teardown included, except those whose hook is
    // running now: called from inside a hook (a close delivered by the hook's own pause), waiting
    // for them would wait for the caller itself. Only call when no hook is still to run (the hooks
    // need the main thread), for example after the last hook of a batch.
    static void WaitUntilNoneAlive();

private:
    MyThread(CompressJob job, CompletionHook onDone, MainThread& mainThread, CoreTurn turn);
    static void Launch(std::shared_ptr<MyThread> worker);
    void Execute();
    void Run();

    CompressJob job_;
    CompletionHook onDone_;
    MainThread& mainThread_;
    CoreTurn turn_;
    std::string outputPath_;
    std::string fatalError_;
    bool failed_ = false;
    PictureFailure failure_;
    bool damaged_ = false;
    std::optional<BudgetChoice> budget_;
    bool neverLargerKept_ = false;
    double milliseconds_ = 0;
};

}  // namespace velquo
