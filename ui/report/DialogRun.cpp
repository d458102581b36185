#include "DialogRun.h"
#include "Messages.h"

#include "BackgroundOutput.h"
#include "BaseReport.h"
#include "Failure.h"
#include "MessageBoxes.h"
#include "PreviewWindow.h"
#include "ReportGeneration.h"
#include "ReportOutput.h"
#include "ReportSession.h"
#include "Renderers.h"
#include "SetupDialog.h"
#include "StatusWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>

#include <memory>
#include <optional>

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

// One run's stages, each begun when the one before it has ended. Lives until the run is over.
class DialogRunStages : public QObject
{
public:
    DialogRunStages(TRvSystem &system, std::function<void(const Outcome &)> ended)
        : m_system(system), m_ended(std::move(ended)), m_owner(ownerWindow(system))
    {
    }

    ~DialogRunStages() override
    {
        // Threads first: they read the pages and the renderers.
        m_generation.reset();
        m_output.reset();
        m_preview.reset();
    }

    void begin()
    {
        ReportSession &session = m_system.session();
        if (!(m_system.SystemSetups & ssAllowSetup)) {
            m_choice = choiceWithoutSetup(m_system, session);
            generate();
            return;
        }
        m_setup = std::make_unique<TSetupDialog>(m_system, session, m_owner);
        m_setup->setWindowModality(Qt::ApplicationModal);
        connect(m_setup.get(), &QDialog::finished, this, [this](int result) {
            m_setup->hide();
            if (result != QDialog::Accepted) {
                end({});   // "Cancel": nothing else happens, no message
                return;
            }
            m_choice = m_setup->choice();
            generate();
        });
        m_setup->show();
    }

private:
    void generate()
    {
        const PaperGeometry paper = reportPaper(m_system, m_system.session().paperInches());
        if (m_system.SystemOptions & soShowStatus) {
            m_status = std::make_unique<TStatusWindow>(m_system.TitleStatus, m_owner);
            m_status->show();
        }
        m_generation = std::make_unique<ReportGeneration>(m_system, paper);
        if (m_status) {
            connect(m_generation.get(), &ReportGeneration::pageStarted, m_status.get(),
                    [this](int, const QString &text) { m_status->setStatusText(text); });
            connect(m_status.get(), &TStatusWindow::cancelRequested, m_generation.get(), &ReportGeneration::cancel);
        }
        connect(m_generation.get(), &ReportGeneration::finished, this, [this] {
            Result<ReportDocument> made = m_generation->takeResult();
            m_generation.release()->deleteLater();
            if (!made) {
                end(made.failure());   // "Cancel": nothing output, no message
                return;
            }
            m_document = std::move(*made);
            output();
        });
        m_generation->start();
    }

    void output()
    {
        if (m_status && !m_document->fontsNotDrawn.isEmpty()) {
            const qsizetype count = m_document->fontsNotDrawn.size();
            m_status->setNoteText(count == 1 ? QCoreApplication::translate("TDialogRun", "1 font cannot be drawn: its header says why")
                                             : QCoreApplication::translate("TDialogRun", "%1 fonts cannot be drawn: their headers say why").arg(count));
        }
        switch (m_choice.dest) {
        case rdPrinter: {
            const ReportDocument &pages = *m_document;
            write(m_system.SystemPrinter.StatusFormat, [this, &pages](BackgroundOutput &output, const RenderProgress &progress) {
                return printReport(m_system, pages, progress, [&output](const QString &printer) {
                    output.tell(QCoreApplication::translate("TDialogRun", "Sending the job to %1").arg(printer));
                }, &m_printNote);
            });
            break;
        }
        case rdPreview: {
            m_status.reset();   // the preview follows the status window, not beside it
            m_preview = std::make_unique<TPreviewWindow>(m_system, *m_document, m_owner);
            m_preview->setWindowModality(Qt::ApplicationModal);
            connect(m_preview.get(), &QDialog::finished, this, [this] { end({}); });
            m_preview->show();
            break;
        }
        case rdFile: {
            // The file name's extension names the format where it names one; the choice otherwise.
            const SaveTarget target = saveTarget(m_system.renderers(), m_system.renderers().value(m_choice.rendererIndex),
                                                 m_choice.fileName);
            TRvRenderer *renderer = target.renderer;
            if (!renderer) {
                end(Failure(Messages::cannotWrite(m_choice.fileName, Messages::noFileFormat())));
                return;
            }
            const QString path = target.path;
            const ReportDocument &pages = *m_document;
            write(QCoreApplication::translate("TDialogRun", "Writing page %p"), [this, renderer, &pages, path](BackgroundOutput &, const RenderProgress &progress) {
                const Outcome saved = saveReport(*renderer, pages, path, progress);
                // Where it went, since the extension may have chosen the format or been added.
                if (saved)
                    m_printNote = savedReportText(*renderer, path);
                return saved;
            });
            break;
        }
        }
    }

    void write(const QString &pageFormat, BackgroundOutput::Work work)
    {
        m_output = std::make_unique<BackgroundOutput>(pageFormat);
        if (m_status) {
            connect(m_output.get(), &BackgroundOutput::progressed, m_status.get(), &TStatusWindow::setStatusText);
            connect(m_status.get(), &TStatusWindow::cancelRequested, m_output.get(), &BackgroundOutput::cancel);
        }
        connect(m_output.get(), &BackgroundOutput::finished, this, [this] {
            const Outcome written = m_output->result();
            m_output.release()->deleteLater();
            m_system.outputEnded();
            end(written);
        });
        m_system.outputStarted();
        m_output->start(std::move(work));
    }

    // The run is over: its windows go, the report system hears how it ended, and a failure is
    // shown (a cancelled run shows nothing).
    void end(const Outcome &outcome)
    {
        m_status.reset();
        if (m_preview)
            m_preview.release()->deleteLater();   // its own signal ends the run
        if (m_setup)
            m_setup.release()->deleteLater();
        const auto ended = std::move(m_ended);
        deleteLater();   // the run's object goes once this turn of the event loop is over
        if (ended)
            ended(outcome);
        if (!outcome && !outcome.cancelled())
            openErrorBox(outcome.failure().message());
        // A job the queue holds (paused) is said, so nobody waits at the printer for it; and
        // where a saved report went.
        else if (!m_printNote.isEmpty())
            openInformation(errorBoxText(m_printNote));
    }

    TRvSystem &m_system;
    std::function<void(const Outcome &)> m_ended;
    QPointer<QWidget> m_owner;
    SetupChoice m_choice;
    std::unique_ptr<TSetupDialog> m_setup;
    std::unique_ptr<TStatusWindow> m_status;
    std::unique_ptr<ReportGeneration> m_generation;
    std::unique_ptr<BackgroundOutput> m_output;
    std::unique_ptr<TPreviewWindow> m_preview;
    std::optional<ReportDocument> m_document;
    QString m_printNote;   // written by the output's worker, read once it has ended
};

TDialogRun::TDialogRun() = default;

TDialogRun::~TDialogRun()
{
    stop();
}

void TDialogRun::run(TRvSystem &system, std::function<void(const Outcome &)> ended)
{
    // The object of a run that has ended goes on its own (deleteLater); only one runs at a time.
    auto stages = new DialogRunStages(system, [this, ended = std::move(ended)](const Outcome &outcome) {
        m_stages.release();
        if (ended)
            ended(outcome);
    });
    m_stages.reset(stages);
    stages->begin();
}

void TDialogRun::stop()
{
    m_stages.reset();
}
