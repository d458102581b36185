#pragma once

#include "Failure.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

// A paper a printer offers: its print-system name, a name to show, and its size in inches
// with the short side first.
struct PaperSize
{
    QString name;
    QString displayName;
    QSizeF inches;
};

// What a print job carries besides its pages.
struct PrintJob
{
    QString title;      // the job's document name
    int copies = 1;
    QString paperName;  // empty: the queue's default paper
};

// The print system as the report's run sees it. Production: CUPS; tests: fakes.
// Every call gives up within a few seconds when the server does not answer.
class PrintServer
{
public:
    virtual ~PrintServer() = default;

    // Printer names in the server's order; empty when none or no answer.
    virtual QStringList printerNames() = 0;
    // The server's default printer; empty when it names none or does not answer.
    virtual QString defaultPrinterName() = 0;
    // The papers a printer offers (may be empty) and its default paper, if known.
    virtual QList<PaperSize> papers(const QString &printer) = 0;
    virtual std::optional<PaperSize> defaultPaper(const QString &printer) = 0;
    // Sends a PDF file as one job: a note for the user when the queue will not print it yet
    // (paused), else empty; the failure naming the printer when the job cannot be sent whole
    // (no job is left behind then).
    virtual Result<QString> printPdf(const QString &printer, const QString &pdfPath, const PrintJob &job) = 0;
};
