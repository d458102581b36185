#pragma once

#include <QCoreApplication>
#include <QString>

// The messages the program shows the user in its boxes and failures, in one place, so that
// their wording stays one and a translator finds them together. The captions of controls stay
// with the controls, and the command line's help and usage errors with its options.
namespace Messages {

// Information boxes of the main window.
inline QString noPrinters()
{
    return QCoreApplication::translate("Messages", "No printers were found on this system.");
}
inline QString enterText()
{
    return QCoreApplication::translate("Messages", "Please enter a text to display.");
}

// The fonts' list.
inline QString printerNotValid()
{
    return QCoreApplication::translate("Messages", "Printer selected is not valid");
}

// Why there is no report to make: "<why>: there is nothing to print".
inline QString nothingToPrint(const QString &why)
{
    return QCoreApplication::translate("Messages", "%1: there is nothing to print").arg(why);
}
// With "hide", when no font can draw the whole text.
inline QString noFontDrawsText()
{
    return nothingToPrint(QCoreApplication::translate("Messages", "No font can draw the whole sample text"));
}
// When the window's find field leaves no font.
inline QString noFontMatchesFindText()
{
    return nothingToPrint(QCoreApplication::translate("Messages", "No font matches the find text"));
}
// When the window's facet choices together with its find field leave no font.
inline QString noFontHasFacetsAndMatches()
{
    return nothingToPrint(QCoreApplication::translate("Messages", "No font has the facets chosen and matches the find text"));
}
// When the command line's choice (--match, --where, --names-from) leaves no font.
inline QString noFontMatchesChoice()
{
    return nothingToPrint(QCoreApplication::translate("Messages", "No font matches the choice (--match, --where, --names-from)"));
}

// When the system has no font file at all.
inline QString noInstalledFontDraws()
{
    return nothingToPrint(QCoreApplication::translate("Messages", "No installed font can draw the report"));
}

// An input file that cannot be read, and why.
inline QString cannotRead(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("Messages", "Cannot read '%1': %2").arg(path, reason);
}

// The names file: a list of font names kept in a file.
inline QString cannotReadNamesFile(const QString &path)
{
    return QCoreApplication::translate("Messages", "Cannot read the names file %1").arg(path);
}
inline QString listNotWritten(const QString &path)
{
    return QCoreApplication::translate("Messages", "The list could not be written to %1.").arg(path);
}

// Output files.
inline QString cannotWrite(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("Messages", "Cannot write \"%1\": %2").arg(path, reason);
}
inline QString reportHasNoPages()
{
    return QCoreApplication::translate("Messages", "the report has no pages");
}
inline QString writingCancelled(const QString &path)
{
    return QCoreApplication::translate("Messages", "Writing \"%1\" was cancelled").arg(path);
}
inline QString formatBusy()
{
    return QCoreApplication::translate("Messages", "another output is being written in this format");
}
inline QString noFileFormat()
{
    return QCoreApplication::translate("Messages", "no file format is registered");
}

// The print server as the window and the command line name it when they could not ask it:
// "The print server does not answer", "... cannot be reached", ...
inline QString printServerFault(const QString &fault)
{
    return QCoreApplication::translate("Messages", "The print server %1").arg(fault);
}

// Printing.
inline QString noPrinterInstalled()
{
    return QCoreApplication::translate("Messages", "Cannot print: no printer is installed");
}
inline QString cannotPrintTo(const QString &printer, const QString &reason)
{
    return QCoreApplication::translate("Messages", "Cannot print to %1: %2").arg(printer, reason);
}
inline QString printingCancelled(const QString &printer)
{
    return QCoreApplication::translate("Messages", "Printing on %1 was cancelled").arg(printer);
}
// A job the server took for a queue that will not print it yet.
inline QString printerPaused(const QString &printer)
{
    return QCoreApplication::translate("Messages", "The printer %1 is paused: the job waits until the printer is resumed").arg(printer);
}
inline QString printerRejecting(const QString &printer)
{
    return QCoreApplication::translate("Messages", "The printer %1 is rejecting jobs").arg(printer);
}
inline QString printerGone(const QString &printer)
{
    return QCoreApplication::translate("Messages", "Cannot print: the printer %1 no longer exists").arg(printer);
}

// The report's generation, stopped by "Cancel".
inline QString reportCancelled()
{
    return QCoreApplication::translate("Messages", "The report was cancelled");
}

// A failure that carries no text of its own.
inline QString unexpectedError()
{
    return QCoreApplication::translate("Messages", "An unexpected error occurred");
}

} // namespace Messages
