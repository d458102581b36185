#include "ReportSystem.h"

#include "BackgroundOutput.h"
#include "BaseReport.h"
#include "Failure.h"
#include "PreviewWindow.h"
#include "ReportOutput.h"
#include "ReportSession.h"
#include "Renderers.h"
#include "SetupDialog.h"
#include "StatusWindow.h"

#include <QApplication>
#include <QPointer>

#include <memory>

namespace {

// The windows of the run belong to the report system's window, when it has one.
QWidget *ownerWindow(TRvSystem &system)
{
    if (auto *widget = qobject_cast<QWidget *>(system.parent()))
        return widget->window();
    return QApplication::activeWindow();
}

// Marks the run as under way for as long as it lives, whatever way it ends.
class RunningRun
{
public:
    explicit RunningRun(ReportSession &session) : m_session(session) { m_session.setRunning(true); }
    ~RunningRun() { m_session.setRunning(false); }

private:
    ReportSession &m_session;
};

// The choice when the set-up dialog is not shown: the default destination, if it can be used.
SetupChoice choiceWithoutSetup(TRvSystem &system, ReportSession &session)
{
    SetupChoice choice;
    choice.dest = system.DefaultDest == rdPrinter && !session.currentPrinter().isEmpty()
                      ? rdPrinter
                      : rdPreview;
    return choice;
}

} // namespace

void TRvSystem::RunReport()
{
    ReportSession &session = this->session();
    // Generation lets the windows run, so "Print" may be clicked again meanwhile: one run
    // at a time.
    if (session.running())
        return;
    RunningRun run(session);
    QWidget *owner = ownerWindow(*this);

    SetupChoice choice;
    if (SystemSetups & ssAllowSetup) {
        TSetupDialog setup(*this, session, owner);
        if (setup.exec() != QDialog::Accepted)
            return;
        choice = setup.choice();
    } else {
        choice = choiceWithoutSetup(*this, session);
    }

    const PaperGeometry paper = reportPaper(*this, session.paperInches());
    // Generation stays on the window's thread: it reads the window's settings as they are at
    // each drawn text and lets events run after each one (well under a second for thousands of
    // fonts). The writing of the output, which takes far longer, runs on a worker thread while
    // the status window shows its pages and keeps its Cancel.
    std::unique_ptr<TStatusWindow> status;
    std::optional<ReportDocument> document;
    if (SystemOptions & soShowStatus) {
        status = std::make_unique<TStatusWindow>(TitleStatus, owner);
        status->show();
        document = generateReport(*this, paper, *status);
    } else {
        GenerationMonitor quiet;
        document = generateReport(*this, paper, quiet);
    }
    if (!document)
        return;   // "Cancel": nothing output, no message

    switch (choice.dest) {
    case rdPrinter: {
        const ReportDocument &pages = *document;
        QString printFormat = SystemPrinter.StatusFormat;
        runOutputInBackground(status.get(), printFormat, [this, &pages, &status](const RenderProgress &progress) {
            QPointer<TStatusWindow> shown = status.get();
            return printReport(*this, pages, progress, [shown](const QString &printer) {
                QMetaObject::invokeMethod(qApp, [shown, printer] {
                    if (shown)
                        shown->setStatusText(QStringLiteral("Sending the job to %1").arg(printer));
                }, Qt::QueuedConnection);
            });
        });
        break;
    }
    case rdPreview: {
        status.reset();   // the preview follows the status window, not beside it
        TPreviewWindow preview(*this, *document, owner);
        preview.exec();
        break;
    }
    case rdFile: {
        TRvRenderer *renderer = renderers().value(choice.rendererIndex);
        if (!renderer)
            throw Failure(QStringLiteral("Cannot write %1: no file format is registered").arg(choice.fileName));
        const QString path = completeFileName(choice.fileName, renderer->FileExtension);
        const ReportDocument &pages = *document;
        runOutputInBackground(status.get(), QStringLiteral("Writing page %p"),
                              [renderer, &pages, &path](const RenderProgress &progress) {
                                  return saveReport(*renderer, pages, path, progress);
                              });
        break;
    }
    }
}
