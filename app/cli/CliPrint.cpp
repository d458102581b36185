#include "Cli.h"
#include "CliReportRun.h"

#include "Catalogue.h"
#include "Failure.h"
#include "ReportOutput.h"
#include "ReportSession.h"

VerbParser printVerb()
{
    VerbParser verb(QStringLiteral("print"),
                    QStringLiteral("[--copies N] [--printer NAME] [--layout LAYOUT] [--sizes N,N,...] [--size N] [--style STYLE] [--text TEXT] "
                                   "[--missing own|text|hide] [--script-line] [--details] [--match WORDS] "
                                   "[--where FACETS] [--families] [--names-from FILE]"),
                    QCoreApplication::translate("typeshelf-cli", "Prints the report of the screen fonts (by default as the window's defaults "
                                   "give it), landscape on the printer's default paper, as the job \"System Fonts "
                                   "Report\". No printer, a silent print system or a refused job give status 1; "
                                   "wrong usage gives status 2."));
    verb.addOptions({
        QCommandLineOption(QStringLiteral("copies"), QCoreApplication::translate("typeshelf-cli", "Number of copies, at least 1 (default 1)."),
                           QStringLiteral("N")),
        QCommandLineOption(QStringLiteral("printer"),
                           QCoreApplication::translate("typeshelf-cli", "The queue to print on (default: the print system's default printer, "
                                          "else its first)."),
                           QStringLiteral("NAME")),
        layoutOption(),
        sizesOption(),
    });
    verb.addOptions(sampleOptions());
    return verb;
}

int runPrintCommand(const QStringList &args, CliStreams io)
{
    VerbParser verb = printVerb();
    if (const auto status = verb.parse(args, io))
        return *status;
    const QCommandLineParser &values = verb.values();
    int copies = 1;
    if (values.isSet(QStringLiteral("copies"))) {
        const QString value = values.value(QStringLiteral("copies"));
        bool whole = false;
        copies = value.toInt(&whole);
        if (!whole || copies < 1)
            return verb.usageError(io, QCoreApplication::translate("typeshelf-cli", "Copies '%1' is not a whole number of at least 1").arg(value));
    }
    SampleSettings settings;
    if (const auto status = readSampleOptions(verb, settings, io))
        return *status;
    ReportLayout layout = ReportLayout::Catalogue;
    if (const auto status = readLayoutOption(verb, layout, io))
        return *status;
    if (const auto status = readSizesOption(verb, settings, io))
        return *status;

    CliReportRun run;
    TRvSystem &system = run.report.system;
    system.Layout = layout;
    system.SystemPrinter.Copies = copies;
    ReportSession &session = system.session();
    QString printer = values.value(QStringLiteral("printer"));
    if (!printer.isEmpty()) {
        const QStringList names = session.printServer().printerNames();
        if (!names.contains(printer))
            return cliFailure(io, QCoreApplication::translate("typeshelf-cli", "No printer named '%1' (%2)")
                                      .arg(printer, names.isEmpty()
                                                        ? QCoreApplication::translate("typeshelf-cli", "the print system lists none or does not answer")
                                                        : QCoreApplication::translate("typeshelf-cli", "printers: %1").arg(names.join(QLatin1String(", ")))));
        session.choosePrinter(printer, QString());
    }
    printer = session.currentPrinter();
    if (printer.isEmpty()) {
        // Tell a print system without printers from one that could not be asked.
        const Result<QStringList> names = run.cups.printerNames();
        if (!names)
            return cliFailure(io, QStringLiteral("%1 (%2)").arg(names.failure().message(), cliEscaped(run.cups.serverName())));
        return cliFailure(io, QCoreApplication::translate("typeshelf-cli", "No printer is installed"));
    }

    FontNameList list;
    fillScreenList(list, run.fonts, settings);
    if (const auto status = run.takeFonts(list, settings, io))
        return *status;
    const std::optional<ReportDocument> document = run.generate(session.paperInches(), io);
    if (!document)
        return 1;
    QString note;
    if (const Outcome printed = printReport(system, *document, {}, {}, &note); !printed)
        return cliFailure(io, printed.failure().message());
    io.out << "Sent " << document->pages.size() << (document->pages.size() == 1 ? " page" : " pages") << " to "
           << cliEscaped(printer) << ", " << copies << (copies == 1 ? " copy" : " copies") << '\n';
    if (!note.isEmpty())
        io.out << cliEscaped(note) << '\n';
    return 0;
}
