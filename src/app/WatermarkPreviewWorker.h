#pragma once
// The watermark dialog's preview made off the window's thread, so that typing stays smooth however
// long a preview takes (the first lookup of a font name reads the installed fonts). Each request
// is a job that returns what to show; only the window's thread touches widgets, and only the
// newest request's result reaches it. One job runs at a time; of the requests made meanwhile only
// the last runs after it, the others are passed over.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "imaging/Raster.h"

namespace velquo {

// A preview, or the reason there is none (Picture empty).
struct PreviewOutcome {
    Raster Picture;
    QString Note;
};

class WatermarkPreviewWorker : public QObject {
    Q_OBJECT
public:
    using Job = std::function<PreviewOutcome()>;

    explicit WatermarkPreviewWorker(QObject* parent = nullptr);
    // A job still running finishes on its own; its result goes nowhere.
    ~WatermarkPreviewWorker() override;

    // Runs job on a worker thread now, or after the one running, in place of any request waiting.
    void Request(Job job);
    // Whether a job runs or waits.
    bool Busy() const { return running_; }

signals:
    // The newest request's outcome, on the window's thread.
    void Ready(const velquo::PreviewOutcome& outcome);

private:
    struct Mailbox;
    void Start(Job job);
    void Finished(const PreviewOutcome& outcome);

    std::shared_ptr<Mailbox> mailbox_;
    bool running_ = false;
    std::optional<Job> waiting_;
};

}  // namespace velquo
