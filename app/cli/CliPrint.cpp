#include "Cli.h"

#include "BaseReport.h"
#include "Catalogue.h"
#include "CupsClient.h"
#include "CupsPrintServer.h"
#include "Failure.h"
#include "FontFilter.h"
#include "FixedReportWindow.h"
#include "FontconfigFontSource.h"
#include "Renderers.h"
#include "ReportOutput.h"
#include "ReportSession.h"
#include "ReportSystem.h"

namespace {

int usageError(CliStreams io, const QString &message)
{
    io.err << "typeshelf-cli: " << message << '\n'
           << "typeshelf-cli: usage: print [--copies N] [--printer NAME] [--size N] [--style STYLE]"
              " [--text TEXT] [--missing own|text|hide] [--match WORDS]\n";
    return 2;
}

} // namespace

QString printCommandHelp()
{
    return QStringLiteral(
        "  print [--copies N] [--printer NAME] [--size N] [--style STYLE] [--text TEXT]\n"
        "        [--missing own|text|hide] [--match WORDS]\n"
        "                     prints the report of the screen fonts (by default as the window's\n"
        "                     defaults give it: size 12, all styles, the default sample text), landscape\n"
        "                     on the printer's default paper, as the job \"System Fonts Report\"\n"
        "                     --copies N      number of copies (default 1)\n"
        "                     --printer NAME  the queue to print on (default: the print\n"
        "                                     system's default printer, else its first)\n")
        + sampleOptionsHelp() + QStringLiteral(
        "                     Errors: one line on standard error and a non-zero status\n"
        "                     (1: no printer, print system silent, job refused; 2: wrong usage).\n");
}

int runPrintCommand(const QStringList &options, CliStreams io)
{
    QStringList args = options;
    QString match;
    if (const int status = takeMatchOption(args, match, io))
        return status;
    int copies = 1;
    QString printer;
    SampleSettings settings;
    for (int i = 0; i < args.size(); ++i) {
        const QString &option = args.at(i);
        if (i + 1 >= args.size()
            || (option != QLatin1String("--copies") && option != QLatin1String("--printer") && !isSampleOption(option)))
            return usageError(io, QStringLiteral("unexpected '%1'").arg(option));
        const QString value = args.at(++i);
        if (isSampleOption(option)) {
            if (const int status = applySampleOption(option, value, settings, io))
                return status;
            continue;
        }
        if (option == QLatin1String("--printer")) {
            printer = value;
            continue;
        }
        bool whole = false;
        copies = value.toInt(&whole);
        if (!whole || copies < 1)
            return usageError(io, QStringLiteral("copies '%1' is not a whole number of at least 1").arg(value));
    }

    CupsClient cups;
    CupsPrintServer server(cups);
    FontconfigFontSource fonts;
    StandaloneReportSystem report(server, fonts);
    TRvSystem &system = report.system;
    system.SystemPrinter.Copies = copies;
    ReportSession &session = system.session();
    if (!printer.isEmpty()) {
        const QStringList names = session.printServer().printerNames();
        if (!names.contains(printer)) {
            io.err << "typeshelf-cli: no printer named '" << printer << "'"
                   << (names.isEmpty() ? QStringLiteral(" (the print system lists none or does not answer)")
                                       : QStringLiteral(" (printers: %1)").arg(names.join(QLatin1String(", "))))
                   << '\n';
            return 1;
        }
        session.choosePrinter(printer, QString());
    }
    printer = session.currentPrinter();
    if (printer.isEmpty()) {
        io.err << "typeshelf-cli: no printer is installed, or the print system does not answer\n";
        return 1;
    }

    FontNameList list;
    fillScreenFontList(list, fonts);
    FixedReportWindow window(fonts, matchingNames(list, match));
    settings.filter = match;
    window.settings = settings;
    if (window.names.isEmpty() && FontFilter(match).isActive()) {
        io.err << "typeshelf-cli: no font matches --match '" << match << "': nothing to print\n";
        return 1;
    }
    window.attachTo(system);

    try {
        GenerationMonitor monitor;
        const std::optional<ReportDocument> document =
            generateReport(system, reportPaper(system, session.paperInches()), monitor);
        if (!document) {
            io.err << "typeshelf-cli: the report was not generated\n";
            return 1;
        }
        printReport(system, *document);
        io.out << "Sent " << document->pages.size() << (document->pages.size() == 1 ? " page" : " pages")
               << " to " << printer << ", " << copies << (copies == 1 ? " copy" : " copies") << '\n';
    } catch (const Failure &failure) {
        io.err << "typeshelf-cli: " << failure.message() << '\n';
        return 1;
    }
    return 0;
}
