#pragma once

#include "ReportSession.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class FontSource;
class PrintServer;
class TBaseReport;
class TRvRenderer;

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
    TAccuracyMethod AccuracyMethod = amPositioning;
    QString StatusFormat;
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
    TMarginMethod MarginMethod = mmFixed;
};

struct TSystemPrinter
{
    double MarginLeft = 0, MarginRight = 0, MarginTop = 0, MarginBottom = 0;   // inches
    TOrientation Orientation = poPortrait;
    double ScaleX = 100, ScaleY = 100;
    double UnitsFactor = 1;
    TLineHeightMethod LineHeightMethod = lhmFont;
    QString Title;
    QString StatusFormat;
    int Copies = 1;
};

// The report system: its settings, the three callbacks, and RunReport (set-up dialog,
// generation with the status window, output to printer, preview or file).
class TRvSystem : public QObject
{
public:
    // The print server and the font source serve every run; they are not owned and must
    // outlive the report system.
    TRvSystem(PrintServer &server, FontSource &fonts, QObject *owner = nullptr)
        : QObject(owner), m_session(*this, server, fonts) {}

    QString TitleSetup, TitleStatus, TitlePreview;
    int SystemSetups = ssAllowSetup | ssAllowCopies | ssAllowCollate | ssAllowDuplex
        | ssAllowDestPreview | ssAllowDestPrinter | ssAllowDestFile | ssAllowPrinterSetup
        | ssAllowPreviewSetup;
    int SystemOptions = soShowStatus | soAllowPrintFromPreview | soAllowSaveFromPreview | soPreviewModal;
    TReportDest DefaultDest = rdPreview;
    TSystemFiler SystemFiler;
    TSystemPreview SystemPreview;
    TSystemPrinter SystemPrinter;

    std::function<void(TBaseReport &)> OnPrint, OnPrintHeader, OnPrintFooter;

    // Renderers registered under their DisplayName, in the order of registration.
    QList<TRvRenderer *> renderers() const { return m_renderers; }
    void registerRenderer(TRvRenderer *renderer);
    void unregisterRenderer(TRvRenderer *renderer);

    // The report system's current printer: the system's default at first; the set-up
    // dialog's printer set-up changes it for the rest of the program's run.
    QString currentPrinter() const { return m_currentPrinter; }
    void setCurrentPrinter(const QString &name) { m_currentPrinter = name; }

    // The print server, the font source the canvas measures with, the printer set-up's
    // choice and whether a run is under way.
    ReportSession &session() { return m_session; }
    const ReportSession &session() const { return m_session; }

    void RunReport();

private:
    ReportSession m_session;
    QList<TRvRenderer *> m_renderers;
    QString m_currentPrinter;
};
