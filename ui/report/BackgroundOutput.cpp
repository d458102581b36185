#include "BackgroundOutput.h"
#include "Messages.h"

#include "Failure.h"

#include <QCoreApplication>

#include <exception>

QString writingStatusText(const QString &pageFormat, int pagesDone, int pageCount)
{
    QString text = pageFormat;
    return text.replace(QLatin1String("%p"), QCoreApplication::translate("BackgroundOutput", "%1 of %2").arg(pagesDone).arg(pageCount));
}

BackgroundOutput::BackgroundOutput(const QString &pageFormat, QObject *parent)
    : QObject(parent), m_pageFormat(pageFormat)
{
    connect(this, &BackgroundOutput::workerEnded, this, &BackgroundOutput::onWorkerEnded, Qt::QueuedConnection);
}

BackgroundOutput::~BackgroundOutput()
{
    if (m_worker.joinable()) {
        cancel();
        m_worker.join();
    }
}

void BackgroundOutput::start(Work work)
{
    if (m_worker.joinable())
        return;
    m_worker = std::thread([this, work = std::move(work)] {
        const RenderProgress progress = [this](int done, int count) {
            emit progressed(writingStatusText(m_pageFormat, done, count));
            return !m_cancelled.load();
        };
        Outcome outcome;
        // Nothing may leave the worker: a failure thrown below the work becomes its outcome.
        try {
            outcome = work(*this, progress);
        } catch (const Failure &failure) {
            outcome = failure;
        } catch (const std::exception &failure) {
            outcome = Failure(QString::fromUtf8(failure.what()));
        } catch (...) {
            outcome = Failure(Messages::unexpectedError());
        }
        m_result = std::move(outcome);
        emit workerEnded(QPrivateSignal());
    });
}

void BackgroundOutput::onWorkerEnded()
{
    if (!m_worker.joinable())
        return;
    m_worker.join();
    emit finished();
}
