#include "Renderers.h"

#include "PagePainter.h"
#include "ReportDocument.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

// The text goes out as Unicode with ToUnicode maps (Qt's way), whatever FontEncoding says:
// names and samples here are UTF-8 and may hold characters WinAnsiEncoding lacks.
bool TRvRenderPDF::render(const ReportDocument &document, const QString &path)
{
    m_error.clear();
    if (document.pages.isEmpty()) {   // nothing written must not pass for a written report
        m_error = QStringLiteral("Cannot write \"%1\": the report has no pages").arg(path);
        return false;
    }
    // Written beside the target and renamed on success: a failure leaves no half-written file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Typeshelf"));
        writer.setResolution(1200);
        const QSizeF portrait(qMin(document.paperWidth, document.paperHeight),
                              qMax(document.paperWidth, document.paperHeight));
        const QPageLayout::Orientation orientation = document.paperWidth >= document.paperHeight
            ? QPageLayout::Landscape : QPageLayout::Portrait;
        writer.setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Inch, QString(), QPageSize::ExactMatch),
                                         orientation, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            m_error = QStringLiteral("Cannot write \"%1\": the PDF writer could not start").arg(path);
            return false;
        }
        PainterFonts fonts;
        for (int i = 0; i < document.pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            paintReportPage(painter, document.pages.at(i), fonts);
        }
        painter.end();
    }
    if (!file.commit()) {
        m_error = QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
