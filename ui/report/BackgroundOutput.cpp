#include "BackgroundOutput.h"

#include "Failure.h"
#include "StatusWindow.h"

#include <QEventLoop>
#include <QPointer>

#include <exception>
#include <thread>

QString writingStatusText(const QString &pageFormat, int pagesDone, int pageCount)
{
    QString text = pageFormat;
    return text.replace(QLatin1String("%p"), QStringLiteral("%1 of %2").arg(pagesDone).arg(pageCount));
}

Outcome runOutputInBackground(TStatusWindow *status, const QString &pageFormat,
                              const std::function<Outcome(const RenderProgress &progress)> &work)
{
    QEventLoop loop;
    QPointer<TStatusWindow> shown = status;
    const RenderProgress progress = [&loop, shown, status, pageFormat](int done, int count) {
        // Told on the worker: the text is set on the window's thread.
        const QString text = writingStatusText(pageFormat, done, count);
        QMetaObject::invokeMethod(&loop, [shown, text] {
            if (shown)
                shown->setStatusText(text);
        }, Qt::QueuedConnection);
        return !(status && status->cancelled());
    };
    Outcome result;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            result = work(progress);
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The window stays usable meanwhile; user input is not excluded (the report is guarded
    // against a second run, as during generation).
    loop.exec();
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    return result;
}
