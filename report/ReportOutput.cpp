#include "ReportOutput.h"
#include "Messages.h"

#include "Failure.h"
#include "PrintServer.h"
#include "ReportDocument.h"
#include "ReportSession.h"
#include "ReportSystem.h"
#include "Renderers.h"
#include "TempRegistry.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

QStringList extensionPatterns(const QString &fileExtension)
{
    QStringList patterns;
    for (const QString &pattern : fileExtension.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        // Qt::SkipEmptyParts does not catch blank parts: in "*.html; ;*.htm" the middle one is
        // empty only after trimming.
        if (!trimmed.isEmpty())
            patterns.append(trimmed);
    }
    return patterns;
}

QString completeFileName(const QString &fileName, const QString &fileExtension)
{
    // Any suffix counts, not only the format's own: "report.v2" is returned unchanged.
    if (!QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    const QString first = extensionPatterns(fileExtension).value(0);
    const qsizetype dot = first.lastIndexOf(QLatin1Char('.'));
    // Without patterns, first is empty and dot is -1; "*." has nothing after its dot. Both leave
    // the name as it was, whereas "*.html" has its dot at 1 and gives "html".
    if (dot < 0 || dot + 1 >= first.size())
        return fileName;
    const QString extension = first.mid(dot + 1);
    // "report." already ends in the dot.
    return fileName.endsWith(QLatin1Char('.')) ? fileName + extension
                                               : fileName + QLatin1Char('.') + extension;
}

SaveTarget saveTarget(const QList<TRvRenderer *> &renderers, TRvRenderer *chosen, const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    if (!suffix.isEmpty()) {
        const QString pattern = QStringLiteral("*.") + suffix;
        for (TRvRenderer *renderer : renderers) {
            if (extensionPatterns(renderer->FileExtension).contains(pattern, Qt::CaseInsensitive))
                return {renderer, fileName};
        }
    }
    if (!chosen)
        return {};
    const QString first = extensionPatterns(chosen->FileExtension).value(0);
    const qsizetype dot = first.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot + 1 >= first.size())
        return {chosen, fileName};
    const QString extension = first.mid(dot + 1);
    // "report." already ends in the dot.
    return {chosen, fileName.endsWith(QLatin1Char('.')) ? fileName + extension : fileName + QLatin1Char('.') + extension};
}

QString savedReportText(const TRvRenderer &renderer, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (dynamic_cast<const TRvRenderHTML *>(&renderer))
        return QStringLiteral("The report was written to \"%1\" and its folder \"%2\"")
            .arg(shown, QDir::toNativeSeparators(TRvRenderHTML::filesFolder(path)));
    return QStringLiteral("The report was written to \"%1\"").arg(shown);
}

QString fileDialogFilter(const TRvRenderer &renderer)
{
    // Both values go in through one arg() call, so a "%2" inside the display name is not taken for
    // a placeholder.
    return QStringLiteral("%1 (%2)").arg(renderer.DisplayName(),
                                         extensionPatterns(renderer.FileExtension).join(QLatin1Char(' ')));
}

namespace {

// On a system without a single font file no output can draw a letter of the report: every
// format (and the printer) says so alike, instead of one failing on an empty file name and
// another writing pages that show nothing of the fonts.
Outcome someFontDraws(const ReportDocument &document)
{
    bool anyText = false;
    for (const ReportPage &page : document.pages) {
        for (const DrawnText &text : page.texts) {
            if (!faceToDraw(text).file.isEmpty())
                return {};
            anyText = true;
        }
    }
    if (!anyText)
        return {};   // pages without a letter on them need no font
    return Failure(Messages::noInstalledFontDraws(), FailureKind::NothingToPrint);
}

} // namespace

Outcome saveReport(TRvRenderer &renderer, const ReportDocument &document, const QString &path,
                   const RenderProgress &progress)
{
    if (Outcome drawable = someFontDraws(document); !drawable)
        return drawable;
    if (!renderer.claim())
        return Failure(Messages::cannotWrite(QDir::toNativeSeparators(path), Messages::formatBusy()), FailureKind::CannotWrite);
    const auto letGo = qScopeGuard([&renderer] { renderer.letGo(); });
    renderer.setProgress(progress);
    Outcome written = renderer.render(document, path);
    renderer.setProgress({});
    if (written || written.cancelled())
        return written;
    // A format of another's making may not name the file.
    const QString reason = written.failure().message().trimmed();
    if (reason.contains(path))
        return written;
    return Failure(Messages::cannotWrite(QDir::toNativeSeparators(path), reason), FailureKind::CannotWrite);
}

namespace {

// The wait cursor for as long as it lives, when on the window's thread (a worker thread
// must not touch the cursor; the window then stays usable and needs none).
struct BusyCursor
{
    // Decided once, before the constructor's body runs, so the destructor makes the same choice.
    // Override cursors form a stack: each one set needs exactly one restore. Without a GUI
    // application the cast gives null and the thread is not compared.
    const bool onGuiThread = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        && QThread::currentThread() == QCoreApplication::instance()->thread();
    BusyCursor()
    {
        if (onGuiThread)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyCursor()
    {
        if (onGuiThread)
            QGuiApplication::restoreOverrideCursor();
    }
};

} // namespace

Outcome printReport(TRvSystem &system, const ReportDocument &document, const RenderProgress &progress,
                    const std::function<void(const QString &printer)> &beforeSend, QString *note)
{
    ReportSession &session = system.session();
    const QString printer = session.currentPrinter();
    if (printer.isEmpty())
        return Failure(Messages::noPrinterInstalled(), FailureKind::CannotPrint);
    if (Outcome drawable = someFontDraws(document); !drawable)
        return drawable;
    BusyCursor busy;

    QTemporaryDir dir;
    if (!dir.isValid())
        return Failure(Messages::cannotPrintTo(printer, QCoreApplication::translate("ReportOutput", "no temporary folder (%1)").arg(dir.errorString())),
                       FailureKind::CannotPrint);
    const QString pdfPath = dir.filePath(QStringLiteral("report.pdf"));
    // Removed on SIGINT/SIGTERM too, with the spool file in it.
    const int registered = TempRegistry::add(QFile::encodeName(dir.path()), true);
    const auto unregister = qScopeGuard([registered] { TempRegistry::release(registered); });

    // The registered PDF format if there is one and it is free; an unregistered one of our own
    // otherwise (made here, on whatever thread prints).
    TRvRenderPDF *pdf = nullptr;
    for (TRvRenderer *renderer : system.renderers()) {
        if ((pdf = dynamic_cast<TRvRenderPDF *>(renderer)))
            break;
    }
    if (pdf && !pdf->claim())
        pdf = nullptr;
    const auto letGo = qScopeGuard([&pdf] {
        if (pdf)
            pdf->letGo();
    });
    std::unique_ptr<TRvRenderPDF> own;
    if (!pdf) {
        own = std::make_unique<TRvRenderPDF>(system, nullptr);
    }
    TRvRenderPDF *writer = pdf ? pdf : own.get();
    writer->setProgress(progress);
    const Outcome rendered = writer->render(document, pdfPath);
    writer->setProgress({});
    if (rendered.cancelled())
        return rendered;   // nothing sent
    if (!rendered)
        return Failure(Messages::cannotPrintTo(printer, rendered.failure().message()), FailureKind::CannotPrint);
    if (progress && !progress(int(document.pages.size()), int(document.pages.size())))
        return Failure(Messages::printingCancelled(printer), FailureKind::Cancelled);   // still no job
    if (beforeSend)
        beforeSend(printer);

    PrintJob job;
    job.title = system.SystemPrinter.Title;
    job.copies = qMax(1, system.SystemPrinter.Copies);
    job.paperName = session.chosenPaperName();
    const Result<QString> sent = session.printServer().printPdf(printer, pdfPath, job);
    if (!sent)
        return Failure(sent.failure().message(), FailureKind::CannotPrint);
    if (note)
        *note = *sent;
    return {};
}
