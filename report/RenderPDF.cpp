#include "Renderers.h"
#include "Messages.h"

#include "OutputFile.h"
#include "PdfWriter.h"
#include "ReportDocument.h"

#include <optional>

// The text goes out as Unicode (each face's own glyphs with ToUnicode maps), whatever
// FontEncoding says: names and samples here are UTF-8 and may hold characters WinAnsiEncoding
// lacks.
Outcome TRvRenderPDF::render(const ReportDocument &document, const QString &path)
{
    if (document.pages.isEmpty())   // nothing written must not pass for a written report
        return Failure(Messages::cannotWrite(path, Messages::reportHasNoPages()), FailureKind::CannotWrite);
    // Written beside the target, every write checked, and renamed over it only when complete.
    OutputFile file(path);
    if (Outcome opened = file.open(); !opened)
        return opened;
    PdfInfo info;
    info.title = document.title;
    info.creator = QStringLiteral("Typeshelf " TYPESHELF_VERSION);
    // Both callbacks may stop the writing: the renderer's own and the one set by setProgress().
    std::optional<Failure> stopped;
    info.pageWritten = [this, &path, &stopped](int done, int count) {
        if (PageWritten && !PageWritten(done, count)) {
            stopped = Failure(Messages::writingCancelled(path), FailureKind::Cancelled);
            return false;
        }
        Outcome going = pageWritten(done, count, path);
        if (!going)
            stopped = going.failure();
        return bool(going);
    };
    FacesDrawnAsOutlines = 0;
    info.facesDrawnAsOutlines = &FacesDrawnAsOutlines;
    if (Outcome written = writeReportPdf(document, *file.device(), info); !written) {
        if (stopped)
            return *stopped;
        return Failure(Messages::cannotWrite(path, written.failure().message()), FailureKind::CannotWrite);
    }   // the OutputFile removes its temporary file
    return file.commit();
}
