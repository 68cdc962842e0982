#include "app/WatermarkPreviewWorker.h"

#include <QThreadPool>
#include <mutex>

namespace velquo {

// Where a finished job hands its outcome: to the worker while it lives, to nobody after.
struct WatermarkPreviewWorker::Mailbox {
    std::mutex Mutex;
    WatermarkPreviewWorker* Owner = nullptr;

    void Post(PreviewOutcome outcome) {
        const std::lock_guard lock(Mutex);
        if (Owner == nullptr) return;
        // Queued to the owner's thread; dropped there should the owner go first.
        QMetaObject::invokeMethod(
            Owner, [owner = Owner, outcome = std::move(outcome)] { owner->Finished(outcome); },
            Qt::QueuedConnection);
    }
};

WatermarkPreviewWorker::WatermarkPreviewWorker(QObject* parent)
    : QObject(parent), mailbox_(std::make_shared<Mailbox>()) {
    mailbox_->Owner = this;
}

WatermarkPreviewWorker::~WatermarkPreviewWorker() {
    const std::lock_guard lock(mailbox_->Mutex);
    mailbox_->Owner = nullptr;
}

void WatermarkPreviewWorker::Request(Job job) {
    if (running_)
        waiting_ = std::move(job);
    else
        Start(std::move(job));
}

void WatermarkPreviewWorker::Start(Job job) {
    running_ = true;
    // Qt's shared pool, which the application waits for before it ends.
    QThreadPool::globalInstance()->start([mailbox = mailbox_, job = std::move(job)] {
        PreviewOutcome outcome;
        try {
            outcome = job();
        } catch (const std::exception& error) {
            outcome = {Raster(), "无法预览：" + QString::fromUtf8(error.what())};
        } catch (...) {
            outcome = {Raster(), "无法预览"};
        }
        mailbox->Post(std::move(outcome));
    });
}

void WatermarkPreviewWorker::Finished(const PreviewOutcome& outcome) {
    running_ = false;
    if (waiting_) {
        Job next = std::move(*waiting_);
        waiting_.reset();
        Start(std::move(next));  // this outcome is already out of date
        return;
    }
    emit Ready(outcome);
}

}  // namespace velquo
