#include "ReportGeneration.h"
#include "Messages.h"

#include "ReportSystem.h"

ReportGeneration::ReportGeneration(TRvSystem &system, const PaperGeometry &paper, QObject *parent)
    : QObject(parent), m_system(system), m_paper(paper)
{
    m_monitor.owner = this;
    connect(this, &ReportGeneration::producerEnded, this, &ReportGeneration::onProducerEnded, Qt::QueuedConnection);
}

ReportGeneration::~ReportGeneration()
{
    // Gone with the window: the producer is stopped, and nobody is told (those who would be
    // are going too).
    if (m_thread.joinable()) {
        cancel();
        m_thread.join();
    }
}

void ReportGeneration::start()
{
    if (m_thread.joinable() || m_result)
        return;
    // The window takes its copy of what the producer reads before the thread begins.
    emit m_system.generationStarting();
    m_thread = std::thread([this] {
        Result<ReportDocument> made = Failure(Messages::unexpectedError());
        // Nothing may leave the producer: a failure of its own becomes the run's.
        try {
            made = generateReport(m_system, m_paper, m_monitor);
        } catch (const Failure &failure) {
            made = failure;
        } catch (const std::exception &failure) {
            made = Failure(QString::fromUtf8(failure.what()));
        } catch (...) {
        }
        m_result = std::move(made);
        emit producerEnded(QPrivateSignal());
    });
}

void ReportGeneration::Monitor::pageStarted(int pageNumber, const QString &statusText)
{
    // Emitted on the producer: queued to the receivers on the window's thread.
    emit owner->pageStarted(pageNumber, statusText);
}

void ReportGeneration::onProducerEnded()
{
    if (!m_thread.joinable())
        return;
    m_thread.join();
    emit m_system.generationEnded();
    emit finished();
}

Result<ReportDocument> ReportGeneration::takeResult()
{
    if (m_thread.joinable() || !m_result)
        return Failure(Messages::unexpectedError());
    Result<ReportDocument> result = std::move(*m_result);
    m_result.reset();
    return result;
}
