#pragma once

#include <QString>
#include <QStringList>

#include "Renderers.h"

class TRvRenderer;
class TRvSystem;
struct ReportDocument;

// The file name completed with the format's first extension when it has none:
// ("report", "*.html;*.htm") gives "report.html".
QString completeFileName(const QString &fileName, const QString &fileExtension);

// Where and in which format a report is saved: the format whose extension the file name has
// (".pdf", ".html", ".htm", in any letter case), whichever was chosen; else the chosen format,
// its first extension added to the name ("x" as HTML is "x.html", "x.v2" is "x.v2.html").
struct SaveTarget
{
    TRvRenderer *renderer = nullptr;
    QString path;
};
SaveTarget saveTarget(const QList<TRvRenderer *> &renderers, TRvRenderer *chosen, const QString &fileName);

// What a saved report tells the user: where it is ("The report was written to \"x.html\" and
// its folder \"x.html_files\"").
QString savedReportText(const TRvRenderer &renderer, const QString &path);

// The patterns of a renderer's FileExtension ("*.html;*.htm" gives "*.html", "*.htm").
QStringList extensionPatterns(const QString &fileExtension);

// A file dialog filter for a renderer: "Web Page (HTML) (*.html *.htm)".
QString fileDialogFilter(const TRvRenderer &renderer);

// Writes the pages through the renderer. Fails naming the path when the file cannot be
// written; the renderer then leaves no file behind. progress (may be empty) is told after each
// page; when it returns false the writing stops, the old file stays and the failure is of kind
// Cancelled. May run on any thread (the renderer is then the caller's alone until it returns).
Outcome saveReport(TRvRenderer &renderer, const ReportDocument &document, const QString &path,
                   const RenderProgress &progress = {});

// Prints the pages on the report system's current printer, in SystemPrinter.Copies copies,
// as a job named SystemPrinter.Title: the pages go through the PDF renderer into a temporary
// file, which is handed to the print server and removed. Fails naming the printer (kind
// CannotPrint). progress as for saveReport: a cancelled print sends no job. beforeSend,
// when given, is called once the PDF is written and just before the job goes to the server
// (a status line may say so). note, when given, receives what the server's queue makes of a
// job it took ("The printer … is paused…"), or nothing. May run on a worker thread while the
// report's window waits.
Outcome printReport(TRvSystem &system, const ReportDocument &document, const RenderProgress &progress = {},
                    const std::function<void(const QString &printer)> &beforeSend = {},
                    QString *note = nullptr);
