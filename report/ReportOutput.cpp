#include "ReportOutput.h"

#include "Failure.h"
#include "PrintServer.h"
#include "ReportDocument.h"
#include "ReportSession.h"
#include "ReportSystem.h"
#include "Renderers.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

QStringList extensionPatterns(const QString &fileExtension)
{
    QStringList patterns;
    for (const QString &pattern : fileExtension.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        if (!trimmed.isEmpty())
            patterns.append(trimmed);
    }
    return patterns;
}

QString completeFileName(const QString &fileName, const QString &fileExtension)
{
    if (!QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    const QString first = extensionPatterns(fileExtension).value(0);
    const qsizetype dot = first.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot + 1 >= first.size())
        return fileName;
    const QString extension = first.mid(dot + 1);
    // "report." already ends in the dot.
    return fileName.endsWith(QLatin1Char('.')) ? fileName + extension
                                               : fileName + QLatin1Char('.') + extension;
}

QString fileDialogFilter(const TRvRenderer &renderer)
{
    return QStringLiteral("%1 (%2)").arg(renderer.DisplayName(),
                                         extensionPatterns(renderer.FileExtension).join(QLatin1Char(' ')));
}

void saveReport(TRvRenderer &renderer, const ReportDocument &document, const QString &path)
{
    if (!renderer.render(document, path)) {
        const QString reason = renderer.errorString().trimmed();
        throw Failure(reason.contains(path) ? reason
                                            : QStringLiteral("Cannot write %1: %2")
                                                  .arg(QDir::toNativeSeparators(path), reason));
    }
}

namespace {

// The wait cursor for as long as it lives.
struct BusyCursor
{
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

void printReport(TRvSystem &system, const ReportDocument &document)
{
    ReportSession &session = system.session();
    const QString printer = session.currentPrinter();
    if (printer.isEmpty())
        throw Failure(QStringLiteral("Cannot print: no printer is installed"));
    BusyCursor busy;

    QTemporaryDir dir;
    if (!dir.isValid())
        throw Failure(QStringLiteral("Cannot print to %1: no temporary folder (%2)")
                          .arg(printer, dir.errorString()));
    const QString pdfPath = dir.filePath(QStringLiteral("report.pdf"));

    // The registered PDF format if there is one; an unregistered one of our own otherwise.
    TRvRenderPDF *pdf = nullptr;
    for (TRvRenderer *renderer : system.renderers()) {
        if ((pdf = dynamic_cast<TRvRenderPDF *>(renderer)))
            break;
    }
    std::unique_ptr<TRvRenderPDF> own;
    if (!pdf) {
        own = std::make_unique<TRvRenderPDF>(system, nullptr);
        pdf = own.get();
    }
    if (!pdf->render(document, pdfPath))
        throw Failure(QStringLiteral("Cannot print to %1: %2").arg(printer, pdf->errorString()));

    PrintJob job;
    job.title = system.SystemPrinter.Title;
    job.copies = qMax(1, system.SystemPrinter.Copies);
    job.paperName = session.chosenPaperName();
    session.printServer().printPdf(printer, pdfPath, job);
}
