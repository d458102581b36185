#include "Cli.h"

#include "BaseReport.h"
#include "Catalogue.h"
#include "CupsClient.h"
#include "CupsPrintServer.h"
#include "Failure.h"
#include "FontFilter.h"
#include "FixedReportWindow.h"
#include "FontconfigFontSource.h"
#include "OutputFile.h"
#include "Renderers.h"
#include "ReportSystem.h"

QString reportCommandHelp()
{
    return QStringLiteral(
        "  report (--pdf FILE | --html FILE) [--printer INDEX] [--size N] [--style STYLE]\n"
        "         [--text TEXT] [--missing own|text|hide]\n"
        "         [--match WORDS]\n"
        "                     the printed font report without its dialogs: the screen fonts,\n"
        "                     or with --printer the fonts of the printer at INDEX, as a PDF\n"
        "                     document (--pdf) or as HTML pages (--html: FILE, then pages 2, 3,\n"
        "                     ... and the fonts they draw with in the folder FILE_files), or both\n"
        "                     --size N      sample size in points (default 12)\n"
        "                     --style STYLE all, regular, bold, bold-italic or italic (default all)\n"
        "                     --text TEXT   sample text (default the alphabet and the digits)\n"
        "                     Pages: the printer's paper in landscape when --printer names one\n"
        "                     whose paper the print system tells, else letter landscape.\n"
        "                     Errors: one line on standard error and a non-zero status\n"
        "                     (1: file not written, no such printer; 2: wrong usage); a file\n"
        "                     that cannot be written is left as it was.\n");
}

int runReportCommand(const QStringList &options, CliStreams io)
{
    QStringList args = options;
    QString match;
    if (const int status = takeMatchOption(args, match, io))
        return status;
    QString pdfPath, htmlPath, printerText;
    bool printerGiven = false;
    SampleSettings settings;
    for (int i = 0; i < args.size(); ++i) {
        const QString &option = args.at(i);
        QString *target = nullptr;
        if (option == QLatin1String("--pdf"))
            target = &pdfPath;
        else if (option == QLatin1String("--html"))
            target = &htmlPath;
        else if (option == QLatin1String("--printer"))
            target = &printerText, printerGiven = true;
        if ((!target && !isSampleOption(option)) || i + 1 >= args.size()) {
            io.err << "typeshelf-cli: usage: report (--pdf FILE | --html FILE) [--printer INDEX] [--size N]"
                      " [--style all|regular|bold|bold-italic|italic] [--text TEXT] [--missing own|text|hide]"
                      " [--match WORDS]\n";
            return 2;
        }
        const QString value = args.at(++i);
        if (target)
            *target = value;
        else if (const int status = applySampleOption(option, value, settings, io))
            return status;
    }
    if (pdfPath.isEmpty() && htmlPath.isEmpty()) {
        io.err << "typeshelf-cli: report needs --pdf FILE or --html FILE\n";
        return 2;
    }
    // One file cannot hold both formats: the second would silently replace the first.
    if (!pdfPath.isEmpty() && !htmlPath.isEmpty() && sameOutputFile(pdfPath, htmlPath)) {
        io.err << "typeshelf-cli: --pdf and --html name the same file: " << pdfPath << "\n";
        return 2;
    }

    FontconfigFontSource fonts;
    FixedReportWindow window(fonts, {});
    window.settings = settings;

    if (printerGiven) {
        FontNameList list;
        if (const int status = readPrinterFonts(printerText, io, fonts, list, &window.settings.printerName))
            return status;
        window.settings.printerMode = true;
        window.names = matchingNames(list, match);
    } else {
        FontNameList list;
        fillScreenFontList(list, fonts);
        window.names = matchingNames(list, match);
    }
    window.settings.filter = match;
    if (window.names.isEmpty() && FontFilter(match).isActive()) {
        io.err << "typeshelf-cli: no font matches --match '" << match << "': nothing to print\n";
        return 1;
    }

    CupsClient cups;
    CupsPrintServer server(cups);
    StandaloneReportSystem report(server, fonts);
    TRvSystem &system = report.system;
    window.attachTo(system);
    // The pages take the paper of the printer whose fonts they show, from where the window's
    // run and the print command take theirs; without a printer, letter.
    std::optional<QSizeF> paper;
    if (printerGiven) {
        system.session().choosePrinter(window.settings.printerName, QString());
        paper = system.session().paperInches();
    }

    GenerationMonitor monitor;
    std::optional<ReportDocument> document;
    try {
        document = generateReport(system, reportPaper(system, paper), monitor);
    } catch (const Failure &failure) {
        io.err << "typeshelf-cli: " << failure.message() << '\n';
        return 1;
    }
    if (!document) {
        io.err << "typeshelf-cli: the report was not generated\n";
        return 1;
    }
    int status = 0;
    for (auto [renderer, path] : {std::pair<TRvRenderer *, QString>{&report.renderPDF, pdfPath}, {&report.renderHTML, htmlPath}}) {
        if (path.isEmpty())
            continue;
        if (!renderer->render(*document, path)) {
            io.err << "typeshelf-cli: " << renderer->errorString() << '\n';
            status = 1;
        }
    }
    io.err.flush();
    return status;
}
