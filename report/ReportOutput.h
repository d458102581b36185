#pragma once

#include <QString>
#include <QStringList>

class TRvRenderer;
class TRvSystem;
struct ReportDocument;

// The file name completed with the format's first extension when it has none:
// ("report", "*.html;*.htm") gives "report.html".
QString completeFileName(const QString &fileName, const QString &fileExtension);

// The patterns of a renderer's FileExtension ("*.html;*.htm" gives "*.html", "*.htm").
QStringList extensionPatterns(const QString &fileExtension);

// A file dialog filter for a renderer: "Web Page (HTML) (*.html *.htm)".
QString fileDialogFilter(const TRvRenderer &renderer);

// Writes the pages through the renderer. Throws Failure naming the path when the file cannot
// be written; the renderer then leaves no file behind.
void saveReport(TRvRenderer &renderer, const ReportDocument &document, const QString &path);

// Prints the pages on the report system's current printer, in SystemPrinter.Copies copies,
// as a job named SystemPrinter.Title: the pages go through the PDF renderer into a temporary
// file, which is handed to the print server and removed. Throws Failure naming the printer.
void printReport(TRvSystem &system, const ReportDocument &document);
