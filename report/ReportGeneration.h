#pragma once

#include "BaseReport.h"
#include "Failure.h"
#include "ReportDocument.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <optional>
#include <thread>

class TRvSystem;

// The generation of one run's pages by a producer thread of its own, so that the window's
// event loop runs meanwhile without being called: the report system's three callbacks run on
// that thread (they must read the window through something safe there, as LiveReportWindow
// is). start(), the signals and takeResult() belong to the thread that made the object (the
// window's); cancel() may be called from any thread and is read at every drawn text and page
// break. Destroying the object while the producer runs cancels it and waits for it to end.
class ReportGeneration : public QObject
{
    Q_OBJECT

public:
    ReportGeneration(TRvSystem &system, const PaperGeometry &paper, QObject *parent = nullptr);
    ~ReportGeneration() override;

    // Tells the report system (generationStarting) and starts the producer. Once only.
    void start();
    void cancel() { m_cancelled = true; }
    bool cancelRequested() const { return m_cancelled.load(); }
    bool running() const { return m_thread.joinable(); }

    // After finished(): the pages, or why there are none (kind Cancelled after cancel()).
    Result<ReportDocument> takeResult();

signals:
    // A page began; statusText is the status format with its number ("Generating page 2").
    void pageStarted(int pageNumber, const QString &statusText);
    // The producer has ended (and been joined); takeResult() holds what it made.
    void finished();
    // From the producer to this object's thread.
    void producerEnded(QPrivateSignal);

private:
    struct Monitor : GenerationMonitor
    {
        ReportGeneration *owner = nullptr;
        void pageStarted(int pageNumber, const QString &statusText) override;
        bool cancelled() const override { return owner->m_cancelled.load(); }
    };
    void onProducerEnded();

    TRvSystem &m_system;
    PaperGeometry m_paper;
    Monitor m_monitor;
    std::atomic<bool> m_cancelled{false};
    std::thread m_thread;
    // Written by the producer before it ends, read only once it has been joined.
    std::optional<Result<ReportDocument>> m_result;
};
