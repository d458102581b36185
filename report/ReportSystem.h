#pragma once

#include "Failure.h"
#include "ReportLayout.h"
#include "ReportSession.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class FontSource;
class PrintServer;
class TBaseReport;
class TRvRenderer;
class TRvSystem;

enum TReportDest { rdPrinter, rdPreview, rdFile };
enum TSystemSetup {
    ssAllowSetup = 1 << 0, ssAllowCopies = 1 << 1, ssAllowCollate = 1 << 2, ssAllowDuplex = 1 << 3,
    ssAllowDestPreview = 1 << 4, ssAllowDestPrinter = 1 << 5, ssAllowDestFile = 1 << 6,
    ssAllowPrinterSetup = 1 << 7, ssAllowPreviewSetup = 1 << 8,
};
enum TSystemOption {
    soShowStatus = 1 << 0, soAllowPrintFromPreview = 1 << 1, soAllowSaveFromPreview = 1 << 2,
    soPreviewModal = 1 << 3,
};
enum TAccuracyMethod { amPositioning, amAppearance };
enum TStreamMode { smMemory, smTempFile, smFile };
enum TFormState { wsNormal, wsMinimized, wsMaximized };
enum TMarginMethod { mmScaled, mmFixed };
enum TOrientation { poPortrait, poLandScape };
enum TLineHeightMethod { lhmLinesPerInch, lhmFont, lhmUser };

struct TSystemFiler
{
    // Kept as set, read by nothing: every output draws each text as one run at its natural
    // width, which is amAppearance's behaviour.
    TAccuracyMethod AccuracyMethod = amPositioning;
    QString StatusFormat;
    // Kept as set, read by nothing: the recorded pages are always held in memory (smMemory).
    TStreamMode StreamMode = smMemory;
};

struct TSystemPreview
{
    TFormState FormState = wsNormal;
    int FormWidth = 615;
    int FormHeight = 450;
    double ZoomFactor = 100;
    double ZoomInc = 10;
    int ShadowDepth = 0;
    double MarginPercent = 0;
    // Kept as set, read by nothing: the preview's margin is always a fixed share (mmFixed).
    TMarginMethod MarginMethod = mmFixed;
};

struct TSystemPrinter
{
    double MarginLeft = 0, MarginRight = 0, MarginTop = 0, MarginBottom = 0;   // inches
    TOrientation Orientation = poPortrait;
    // Kept as set, read by nothing: the canvas never scales (100 %), works in inches (1) and
    // takes the line height from the current font (lhmFont).
    double ScaleX = 100, ScaleY = 100;
    double UnitsFactor = 1;
    TLineHeightMethod LineHeightMethod = lhmFont;
    QString Title;
    QString StatusFormat;
    int Copies = 1;
};

// How a run meets the user: its set-up, what is shown while the pages are generated, and the
// output. The dialog-driven run is made of widgets and lives in ui/ (TDialogRun); tests may
// give a report system another. A run goes on from the window's event loop (its dialogs and
// windows are shown, not waited for) and calls ended, once, on the window's thread when it is
// over, with its outcome (a failure the run has already shown to the user, or one of kind
// Cancelled).
class ReportRun
{
public:
    virtual ~ReportRun() = default;
    virtual void run(TRvSystem &system, std::function<void(const Outcome &)> ended) = 0;
    // Ends the run under way at once, stopping and waiting for its threads, without telling
    // ended: the report system's window is going.
    virtual void stop() {}
};

// The report system: its settings, the three callbacks, and RunReport (set-up dialog,
// generation with the status window, output to printer, preview or file, through its run).
class TRvSystem : public QObject
{
    Q_OBJECT

public:
    // The print server and the font source serve every run; they are not owned and must
    // outlive the report system.
    TRvSystem(PrintServer &server, FontSource &fonts, QObject *owner = nullptr)
        : QObject(owner), m_session(server, fonts) {}
    ~TRvSystem() override;

    QString TitleSetup, TitleStatus, TitlePreview;
    int SystemSetups = ssAllowSetup | ssAllowCopies | ssAllowCollate | ssAllowDuplex
        | ssAllowDestPreview | ssAllowDestPrinter | ssAllowDestFile | ssAllowPrinterSetup
        | ssAllowPreviewSetup;
    // soPreviewModal is kept as set and read by nothing: the preview is always modal.
    int SystemOptions = soShowStatus | soAllowPrintFromPreview | soAllowSaveFromPreview | soPreviewModal;
    TReportDest DefaultDest = rdPreview;
    // The set-up dialog's "Details under each font": the window's report prints a line of each
    // font's details under its header (SampleSettings::detailsLines). Off by default.
    bool DetailsLines = false;
    // The set-up dialog's "Layout": what the pages show of the chosen fonts (the body's
    // printReportBody). The catalogue's font blocks by default.
    ReportLayout Layout = ReportLayout::Catalogue;
    TSystemFiler SystemFiler;
    TSystemPreview SystemPreview;
    TSystemPrinter SystemPrinter;

    std::function<void(TBaseReport &)> OnPrint, OnPrintHeader, OnPrintFooter;

    // Renderers registered under their DisplayName, in the order of registration.
    QList<TRvRenderer *> renderers() const { return m_renderers; }
    void registerRenderer(TRvRenderer *renderer);
    void unregisterRenderer(TRvRenderer *renderer);

    // The print server, the font source the canvas measures with, the current printer and
    // its paper (the printer set-up's choice) and whether a run is under way.
    ReportSession &session() { return m_session; }
    const ReportSession &session() const { return m_session; }

    // Starts the report through the run given and returns; the run goes on from the event
    // loop and runEnded() says when it is over (one run at a time: a call while a run is under
    // way, or without a run, does nothing).
    void RunReport();
    void setRun(std::unique_ptr<ReportRun> run);
    // Stops the run under way, if any, waiting for its threads (the window is going).
    void stopRun();
    // Whether an output (a file written, a print job) is being written: the set-up's OK waits
    // for it. The runs that write say so (window's thread).
    bool outputRunning() const { return m_outputs > 0; }
    void outputStarted();
    void outputEnded();
    // How the last run ended (a failure has been shown already; kind Cancelled is not shown).
    const Outcome &lastOutcome() const { return m_lastOutcome; }

signals:
    // On the window's thread, around the producer thread that runs the three callbacks: the
    // window takes what the callbacks may read there before, and lets it go after.
    void generationStarting();
    void generationEnded();
    void runEnded();
    void outputRunningChanged(bool running);

private:
    ReportSession m_session;
    QList<TRvRenderer *> m_renderers;
    std::unique_ptr<ReportRun> m_run;
    Outcome m_lastOutcome;
    int m_outputs = 0;
};
