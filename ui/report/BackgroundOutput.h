#pragma once

#include "Renderers.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

// The writing of a report's output (a file, the print job's PDF and its sending) on a worker
// thread whose end is a signal: the window's event loop runs meanwhile without being called.
// The work gets a progress callback to hand to the writer; each page written is told as
// progressed("Writing page N of M", or with the page format given), and cancel() (from any
// thread) stops the writing at the next page. start(), the signals and result() belong to the
// thread that made the object. Destroying it while the worker runs cancels the work and waits.
//
// The work must touch no widget and nothing the window's thread may change meanwhile.
class BackgroundOutput : public QObject
{
    Q_OBJECT

public:
    using Work = std::function<Outcome(BackgroundOutput &output, const RenderProgress &progress)>;

    explicit BackgroundOutput(const QString &pageFormat, QObject *parent = nullptr);
    ~BackgroundOutput() override;

    void start(Work work);   // once
    void cancel() { m_cancelled = true; }
    bool cancelRequested() const { return m_cancelled.load(); }
    bool running() const { return m_worker.joinable(); }
    // After finished(): what the work returned (a failure for anything it threw).
    const Outcome &result() const { return m_result; }

    // From the work, on the worker: a status line of its own ("Sending the job to ...").
    void tell(const QString &text) { emit progressed(text); }

signals:
    void progressed(const QString &statusText);
    // The worker has ended and been joined; result() holds the outcome.
    void finished();
    void workerEnded(QPrivateSignal);

private:
    void onWorkerEnded();

    QString m_pageFormat;
    std::atomic<bool> m_cancelled{false};
    std::thread m_worker;
    Outcome m_result;   // written by the worker, read once it has been joined
};

// "Writing page %p": %p stands for "N of M".
QString writingStatusText(const QString &pageFormat, int pagesDone, int pageCount);
