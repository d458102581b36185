#include "ReportSystem.h"

#include "BaseReport.h"
#include "Failure.h"
#include "PreviewWindow.h"
#include "ReportOutput.h"
#include "ReportSession.h"
#include "Renderers.h"
#include "SetupDialog.h"
#include "StatusWindow.h"

#include <QApplication>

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
    std::optional<ReportDocument> document;
    if (SystemOptions & soShowStatus) {
        TStatusWindow status(TitleStatus, owner);
        status.show();
        document = generateReport(*this, paper, status);
    } else {
        GenerationMonitor quiet;
        document = generateReport(*this, paper, quiet);
    }
    if (!document)
        return;   // "Cancel": nothing output, no message

    switch (choice.dest) {
    case rdPrinter:
        printReport(*this, *document);
        break;
    case rdPreview: {
        TPreviewWindow preview(*this, *document, owner);
        preview.exec();
        break;
    }
    case rdFile: {
        TRvRenderer *renderer = renderers().value(choice.rendererIndex);
        if (!renderer)
            throw Failure(QStringLiteral("Cannot write %1: no file format is registered").arg(choice.fileName));
        saveReport(*renderer, *document, completeFileName(choice.fileName, renderer->FileExtension));
        break;
    }
    }
}
