#include "Cli.h"
#include "ReportOutput.h"
#include "Messages.h"
#include "CliReportRun.h"

#include "BaseReport.h"
#include "Catalogue.h"
#include "Failure.h"
#include "FontFilter.h"
#include "OutputFile.h"
#include "Renderers.h"

CliReportRun::CliReportRun() = default;

std::optional<int> CliReportRun::takeFonts(const FontNameList &list, const SampleSettings &settings, CliStreams io)
{
    window.settings = settings;
    // Fills window.names and window.facets directly. The table is passed on so that one built for
    // the selection is not built a second time for the details.
    if (const auto status = selectNames(list, settings, fonts, window.names, io, &window.facets))
        return status;
    // The details name each face's format from its facets.
    if (settings.detailsLines && !window.facets)
        window.facets = fonts.buildFacets();
    // An empty list is an error only when a choice narrowed it. Without a choice the run goes on
    // with no names.
    if (window.names.isEmpty() && selectionActive(settings))
        return cliFailure(io, Messages::noFontMatchesChoice());
    // Comes last, once settings, names and facets are in place; the early returns above leave the
    // system without this window.
    window.attachTo(report.system);
    return std::nullopt;
}

std::optional<ReportDocument> CliReportRun::generate(std::optional<QSizeF> paperInches, CliStreams io)
{
    TRvSystem &system = report.system;
    GenerationMonitor monitor;
    Result<ReportDocument> document = generateReport(system, reportPaper(system, paperInches), monitor);
    if (!document) {
        // Nothing here cancels: a cancelled run would be a fault, said as such.
        cliFailure(io, document.cancelled() ? QCoreApplication::translate("typeshelf-cli", "The report was not generated")
                                            : document.failure().message());
        return std::nullopt;
    }
    if (const qsizetype count = document->fontsNotDrawn.size(); count > 0) {
        // Still a whole report: said so that an unreadable font does not pass unnoticed.
        io.err << "typeshelf-cli: " << count
               << (count == 1 ? " font cannot be drawn (its header says why): " : " fonts cannot be drawn (their headers say why): ")
               << document->fontsNotDrawn.join(QStringLiteral(", ")) << '\n';
    }
    return std::move(document).value();
}

VerbParser reportVerb()
{
    VerbParser verb(QStringLiteral("report"),
                    QStringLiteral("(--pdf FILE | --html FILE) [--printer INDEX] [--layout LAYOUT] [--sizes N,N,...] [--size N] [--style STYLE] "
                                   "[--text TEXT] [--missing own|text|hide] [--script-line] [--details] [--match WORDS] "
                                   "[--where FACETS] [--families] [--names-from FILE]"),
                    QCoreApplication::translate("typeshelf-cli", "The printed font report without its dialogs: the screen fonts, or with "
                                   "--printer the fonts of the printer at INDEX, as a PDF document, as HTML "
                                   "pages, or both. Pages: the printer's paper in landscape when --printer names "
                                   "one whose paper the print system tells, else letter landscape. A file that "
                                   "cannot be written is left as it was (status 1); wrong usage gives status 2."));
    verb.addOptions({
        QCommandLineOption(QStringLiteral("pdf"), QCoreApplication::translate("typeshelf-cli", "Writes the report as a PDF document to FILE."),
                           QStringLiteral("FILE")),
        QCommandLineOption(QStringLiteral("html"),
                           QCoreApplication::translate("typeshelf-cli", "Writes the report as HTML pages: FILE, then pages 2, 3, ... and the "
                                          "fonts they draw with in the folder FILE_files."),
                           QStringLiteral("FILE")),
        QCommandLineOption(QStringLiteral("printer"),
                           QCoreApplication::translate("typeshelf-cli", "The fonts of the printer at INDEX (0 = the first line of 'printers') "
                                          "instead of the screen fonts (default: the screen fonts)."),
                           QStringLiteral("INDEX")),
        layoutOption(),
        sizesOption(),
    });
    verb.addOptions(sampleOptions());
    return verb;
}

int runReportCommand(const QStringList &args, CliStreams io)
{
    VerbParser verb = reportVerb();
    if (const auto status = verb.parse(args, io))
        return *status;
    const QCommandLineParser &values = verb.values();
    const QString pdfPath = values.value(QStringLiteral("pdf"));
    const QString htmlPath = values.value(QStringLiteral("html"));
    const bool printerGiven = values.isSet(QStringLiteral("printer"));
    SampleSettings settings;
    if (const auto status = readSampleOptions(verb, settings, io))
        return *status;
    ReportLayout layout = ReportLayout::Catalogue;
    if (const auto status = readLayoutOption(verb, layout, io))
        return *status;
    if (const auto status = readSizesOption(verb, settings, io))
        return *status;
    if (pdfPath.isEmpty() && htmlPath.isEmpty())
        return verb.usageError(io, QCoreApplication::translate("typeshelf-cli", "Report needs --pdf FILE or --html FILE"));
    // One file cannot hold both formats: the second would silently replace the first.
    if (!pdfPath.isEmpty() && !htmlPath.isEmpty() && sameOutputFile(pdfPath, htmlPath))
        return verb.usageError(io, QCoreApplication::translate("typeshelf-cli", "--pdf and --html name the same file: %1").arg(pdfPath));

    if (printerGiven && settings.families)
        return verb.usageError(io, QCoreApplication::translate("typeshelf-cli", "--printer and --families cannot be combined: a printer's fonts are names, not faces"));

    CliReportRun run;
    run.report.system.Layout = layout;
    FontNameList list;
    if (printerGiven) {
        if (const auto status = readPrinterFonts(verb, values.value(QStringLiteral("printer")), io, run.fonts, list,
                                                 &settings.printerName))
            return *status;
        settings.printerMode = true;
    } else {
        fillScreenList(list, run.fonts, settings);
    }
    if (const auto status = run.takeFonts(list, settings, io))
        return *status;
    // The pages take the paper of the printer whose fonts they show, from where the window's
    // run and the print command take theirs; without a printer, letter.
    std::optional<QSizeF> paper;
    if (printerGiven) {
        run.report.system.session().choosePrinter(settings.printerName, QString());
        paper = run.report.system.session().paperInches();
    }
    const std::optional<ReportDocument> document = run.generate(paper, io);
    if (!document)
        return 1;
    int status = 0;
    for (auto [renderer, path] : {std::pair<TRvRenderer *, QString>{&run.report.renderPDF, pdfPath},
                                  {&run.report.renderHTML, htmlPath}}) {
        if (path.isEmpty())
            continue;
        // Through the window's own saving: the same checks (a system without fonts) for both.
        if (const Outcome written = saveReport(*renderer, *document, path); !written) {
            status = cliFailure(io, written.failure().message());
        } else if (renderer == &run.report.renderPDF && run.report.renderPDF.FacesDrawnAsOutlines > 0) {
            // Still written whole: said so that a damaged font does not pass unnoticed.
            const int count = run.report.renderPDF.FacesDrawnAsOutlines;
            io.err << "typeshelf-cli: " << count
                   << (count == 1 ? " font was drawn from its outlines in \"" : " fonts were drawn from their outlines in \"")
                   << path
                   << (count == 1 ? "\": its own font program could not be embedded\n"
                                  : "\": their own font programs could not be embedded\n");
        }
    }
    return status;
}
