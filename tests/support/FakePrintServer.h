#pragma once

#include "Failure.h"
#include "PrintServer.h"

#include <QFile>
#include <QHash>

// Printers by name with their papers; jobs are kept instead of printed.
class FakePrintServer : public PrintServer
{
public:
    struct Job
    {
        QString printer;
        PrintJob job;
        QByteArray pdf;
    };

    QStringList names;
    QString defaultName;
    QHash<QString, QList<PaperSize>> paperLists;
    QHash<QString, PaperSize> defaults;
    QStringList gone;   // printers that no longer take jobs
    QList<Job> jobs;

    QStringList printerNames() override { return names; }
    QString defaultPrinterName() override { return defaultName; }
    QList<PaperSize> papers(const QString &printer) override { return paperLists.value(printer); }
    std::optional<PaperSize> defaultPaper(const QString &printer) override
    {
        if (!defaults.contains(printer))
            return std::nullopt;
        return defaults.value(printer);
    }
    Result<QString> printPdf(const QString &printer, const QString &pdfPath, const PrintJob &job) override
    {
        if (gone.contains(printer) || !names.contains(printer))
            return Failure(QStringLiteral("Cannot print: the printer %1 no longer exists").arg(printer),
                           FailureKind::CannotPrint);
        QFile file(pdfPath);
        file.open(QIODevice::ReadOnly);
        jobs.append({printer, job, file.readAll()});
        return QString();
    }
};

inline PaperSize paper(const QString &name, double width, double height)
{
    return {name, name, QSizeF(width, height)};
}
