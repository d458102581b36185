#include "DialogRun.h"
#include "Messages.h"
#include "MessageBoxes.h"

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

void TDialogRun::run(TRvSystem &system)
{
    ReportSession &session = system.session();
    QWidget *owner = ownerWindow(system);

    SetupChoice choice;
    if (system.SystemSetups & ssAllowSetup) {
        TSetupDialog setup(system, session, owner);
        if (setup.exec() != QDialog::Accepted)
            return;
        choice = setup.choice();
    } else {
        choice = choiceWithoutSetup(system, session);
    }

    const PaperGeometry paper = reportPaper(system, session.paperInches());
    // Generation stays on the window's thread: it reads the window's settings as they are at
    // each drawn text and lets events run after each one (well under a second for thousands of
    // fonts). The writing of the output, which takes far longer, runs on a worker thread while
    // the status window shows its pages and keeps its Cancel.
    std::unique_ptr<TStatusWindow> status;
    GenerationMonitor quiet;
    if (system.SystemOptions & soShowStatus) {
        status = std::make_unique<TStatusWindow>(system.TitleStatus, owner);
        status->show();
    }
    const Result<ReportDocument> document =
        generateReport(system, paper, status ? static_cast<GenerationMonitor &>(*status) : quiet);
    if (!document) {
        passOn(document.failure());   // "Cancel": nothing output, no message
        return;
    }
    if (status && !document->fontsNotDrawn.isEmpty()) {
        const qsizetype count = document->fontsNotDrawn.size();
        status->setNoteText(count == 1 ? QStringLiteral("1 font cannot be drawn: its header says why")
                                       : QStringLiteral("%1 fonts cannot be drawn: their headers say why").arg(count));
    }

    switch (choice.dest) {
    case rdPrinter: {
        const ReportDocument &pages = *document;
        QString note;   // written by the worker, read once it has ended
        passOn(runOutputInBackground(status.get(), system.SystemPrinter.StatusFormat,
                              [&system, &pages, &status, &note](const RenderProgress &progress) {
            QPointer<TStatusWindow> shown = status.get();
            return printReport(system, pages, progress, [shown](const QString &printer) {
                QMetaObject::invokeMethod(qApp, [shown, printer] {
                    if (shown)
                        shown->setStatusText(QStringLiteral("Sending the job to %1").arg(printer));
                }, Qt::QueuedConnection);
            }, &note);
        }));
        // A job the queue holds (paused) is said, so nobody waits at the printer for it.
        if (!note.isEmpty()) {
            status.reset();
            showInformation(errorBoxText(note));
        }
        break;
    }
    case rdPreview: {
        status.reset();   // the preview follows the status window, not beside it
        TPreviewWindow preview(system, *document, owner);
        preview.exec();
        break;
    }
    case rdFile: {
        TRvRenderer *renderer = system.renderers().value(choice.rendererIndex);
        if (!renderer)
            throw Failure(Messages::cannotWrite(choice.fileName, Messages::noFileFormat()));
        const QString path = completeFileName(choice.fileName, renderer->FileExtension);
        const ReportDocument &pages = *document;
        passOn(runOutputInBackground(status.get(), QStringLiteral("Writing page %p"),
                                     [renderer, &pages, &path](const RenderProgress &progress) {
                                         return saveReport(*renderer, pages, path, progress);
                                     }));
        break;
    }
    }
}
