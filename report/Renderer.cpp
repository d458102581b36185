#include "Renderers.h"
#include "Messages.h"

#include "FontReport.h"
#include "ReportDocument.h"
#include "ReportSystem.h"

#include <QCoreApplication>

// Keeps only a reference, so the system must outlive the renderer, whose destructor still calls
// it. Nothing is registered yet.
TRvRenderer::TRvRenderer(TRvSystem &system, QObject *owner) : QObject(owner), m_system(system) {}

TRvRenderer::~TRvRenderer()
{
    m_system.unregisterRenderer(this);
}

Outcome TRvRenderer::pageWritten(int pagesDone, int pageCount, const QString &path)
{
    // An unset callback counts as consent. If it returns false for page 3 of 10, the writer gets
    // the Cancelled failure and stops there.
    if (!m_progress || m_progress(pagesDone, pageCount))
        return {};
    return Failure(Messages::writingCancelled(path), FailureKind::Cancelled);
}

void TRvRenderer::setDisplayName(const QString &name)
{
    // Stored before registering, so DisplayName() already gives the new name during that call.
    m_displayName = name;
    // A renamed renderer keeps its place among the formats offered.
    if (name.isEmpty())
        m_system.unregisterRenderer(this);
    else
        m_system.registerRenderer(this);
}

void setUpReportSystem(TRvSystem &rptSys, TRvRenderHTML &renderHTML, TRvRenderPDF &renderPDF)
{
    rptSys.TitleSetup = QCoreApplication::translate("TRvSystem", "Report Setup");
    rptSys.TitleStatus = QCoreApplication::translate("TRvSystem", "Report Status");
    rptSys.TitlePreview = QCoreApplication::translate("TRvSystem", "Report Preview");
    // No collate or duplex boxes, and printing from the preview goes straight to the printer.
    rptSys.SystemSetups = ssAllowSetup | ssAllowCopies | ssAllowDestPreview | ssAllowDestPrinter
        | ssAllowDestFile | ssAllowPrinterSetup;

    rptSys.SystemFiler.AccuracyMethod = amAppearance;
    rptSys.SystemFiler.StatusFormat = QCoreApplication::translate("TRvSystem", "Generating page %p");

    rptSys.SystemPreview.FormState = wsMaximized;
    rptSys.SystemPreview.ZoomFactor = 90;
    rptSys.SystemPreview.ShadowDepth = 10;
    rptSys.SystemPreview.MarginPercent = 2.5;

    TSystemPrinter &printer = rptSys.SystemPrinter;
    printer.MarginLeft = printer.MarginRight = printer.MarginTop = printer.MarginBottom = kPageMargin;
    printer.Orientation = poLandScape;
    printer.ScaleX = printer.ScaleY = 100;
    printer.UnitsFactor = 1;
    printer.Title = QStringLiteral("System Fonts Report");
    printer.StatusFormat = QCoreApplication::translate("TRvSystem", "Printing page %p");

    renderHTML.setDisplayName(QCoreApplication::translate("TRvSystem", "Web Page (HTML)"));
    renderHTML.FileExtension = QStringLiteral("*.html;*.htm");
    renderHTML.ServerMode = false;

    renderPDF.setDisplayName(QCoreApplication::translate("TRvSystem", "Adobe Acrobat (PDF)"));
    renderPDF.FileExtension = QStringLiteral("*.pdf");
    renderPDF.ImageQuality = 90;
    renderPDF.MetafileDPI = 300;
    renderPDF.FontEncoding = feWinAnsiEncoding;
}
