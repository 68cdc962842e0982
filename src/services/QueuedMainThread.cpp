#include "services/QueuedMainThread.h"

namespace velquo {

QueuedMainThread::QueuedMainThread() : mainId_(std::this_thread::get_id()) {}

void QueuedMainThread::RunAndWait(std::function<void()> hook) {
    if (std::this_thread::get_id() == mainId_) {
        hook();
        return;
    }
    std::future<void> done;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(Task{std::move(hook), {}});
        done = tasks_.back().Done.get_future();
    }
    queued_.notify_all();
    done.get();  // rethrows what the hook threw, on the worker's side
}

int QueuedMainThread::ProcessPending() {
    std::deque<Task> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(tasks_);
    }
    for (Task& task : ready) {
        try {
            task.Hook();
            task.Done.set_value();
        } catch (...) {
            task.Done.set_exception(std::current_exception());
        }
    }
    return static_cast<int>(ready.size());
}

int QueuedMainThread::WaitAndProcess() {
    {
        std::unique_lock lock(mutex_);
        queued_.wait(lock, [this] { return !tasks_.empty(); });
    }
    return ProcessPending();
}

}  // namespace velquo
