#include "Renderers.h"
#include "Messages.h"

#include "OutputFile.h"
#include "PdfWriter.h"
#include "ReportDocument.h"

// The text goes out as Unicode (each face's own glyphs with ToUnicode maps), whatever
// FontEncoding says: names and samples here are UTF-8 and may hold characters WinAnsiEncoding
// lacks.
bool TRvRenderPDF::render(const ReportDocument &document, const QString &path)
{
    startRender();
    if (document.pages.isEmpty()) {   // nothing written must not pass for a written report
        m_error = Messages::cannotWrite(path, Messages::reportHasNoPages());
        return false;
    }
    // Written beside the target, every write checked, and renamed over it only when complete.
    OutputFile file(path);
    if (!file.open()) {
        m_error = file.errorString();
        return false;
    }
    PdfInfo info;
    info.title = document.title;
    info.creator = QStringLiteral("Typeshelf " TYPESHELF_VERSION);
    // Both callbacks may stop the writing: the renderer's own and the one set by setProgress().
    info.pageWritten = [this, &path](int done, int count) {
        if (PageWritten && !PageWritten(done, count)) {
            m_cancelled = true;
            m_error = Messages::writingCancelled(path);
            return false;
        }
        return pageWritten(done, count, path);
    };
    FacesDrawnAsOutlines = 0;
    info.facesDrawnAsOutlines = &FacesDrawnAsOutlines;
    QString reason;
    if (!writeReportPdf(document, *file.device(), info, &reason)) {
        if (!m_cancelled)
            m_error = Messages::cannotWrite(path, reason);
        return false;   // the OutputFile removes its temporary file
    }
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}
