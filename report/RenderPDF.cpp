#include "Renderers.h"

#include "PdfWriter.h"
#include "ReportDocument.h"

#include <QSaveFile>

// The text goes out as Unicode (each face's own glyphs with ToUnicode maps), whatever
// FontEncoding says: names and samples here are UTF-8 and may hold characters WinAnsiEncoding
// lacks.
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
    PdfInfo info;
    info.title = document.title;
    info.creator = QStringLiteral("Typeshelf " TYPESHELF_VERSION);
    info.pageWritten = PageWritten;
    QString reason;
    if (!writeReportPdf(document, file, info, &reason)) {
        file.cancelWriting();
        m_error = QStringLiteral("Cannot write \"%1\": %2").arg(path, reason);
        return false;
    }
    if (!file.commit()) {
        m_error = QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
