#include "Cli.h"
#include "Translations.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct Verb
{
    const char *name;
    int (*run)(const QStringList &args, CliStreams io);
    VerbParser (*parser)();
    bool paints;           // draws pages (report, print): needs Qt's GUI side, fonts and painting
    const char *summary;   // its line in the program's help
};

const Verb verbs[] = {
    {"fonts", runFontsCommand, fontsVerb, false, QT_TRANSLATE_NOOP("typeshelf-cli", "The screen fonts, or a printer's, one name a line")},
    {"printers", runPrintersCommand, printersVerb, false, QT_TRANSLATE_NOOP("typeshelf-cli", "The printers, in the print system's order")},
    {"probe", runProbeCommand, probeVerb, false, QT_TRANSLATE_NOOP("typeshelf-cli", "Each font's TrueType mark, character set and languages")},
    {"info", runInfoCommand, infoVerb, false, QT_TRANSLATE_NOOP("typeshelf-cli", "The details of the face that stands for a font name")},
    {"report", runReportCommand, reportVerb, true, QT_TRANSLATE_NOOP("typeshelf-cli", "The fonts' report written as PDF or HTML")},
    {"print", runPrintCommand, printVerb, true, QT_TRANSLATE_NOOP("typeshelf-cli", "The fonts' report sent to a printer")},
    {"version", runVersionCommand, versionVerb, false, QT_TRANSLATE_NOOP("typeshelf-cli", "A program file's version block")},
};

const Verb *findVerb(const char *name)
{
    for (const Verb &verb : verbs) {
        if (name && std::strcmp(name, verb.name) == 0)
            return &verb;
    }
    return nullptr;
}

// The commands, one a line; each command's own help tells its options.
QString usage()
{
    QString text = QCoreApplication::translate("typeshelf-cli", "Usage: typeshelf-cli COMMAND [OPTIONS]\n\n"
                                  "Typeshelf's font catalogue and report, without a window. "
                                  "Exit status: 0 done, 1 failed, 2 wrong usage.\n\n"
                                  "Commands:\n");
    for (const Verb &verb : verbs)
        text += QStringLiteral("  %1%2\n").arg(QLatin1String(verb.name), -10)
                    .arg(QCoreApplication::translate("typeshelf-cli", verb.summary));
    text += QLatin1Char('\n') + QCoreApplication::translate("typeshelf-cli", "'typeshelf-cli COMMAND --help' shows a command's options.") + QLatin1Char('\n');
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt would take options such as --style out of the command line for itself; the
    // verbs' options are read from argv as given.
    int qtArgc = 1;
    const Verb *named = findVerb(argc > 1 ? argv[1] : nullptr);
    std::unique_ptr<QCoreApplication> app;
    if (named && named->paints) {
        // The report needs fonts and painting, not a screen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(qtArgc, argv);
    } else {
        // Listing, probing and the help paint nothing: a platform plugin and Qt's font
        // database would cost them more than their own work.
        app = std::make_unique<QCoreApplication>(qtArgc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("Typeshelf"));
    installTranslations(*app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    CliStreams io{out, err};

    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        out << usage();
        return args.isEmpty() ? 2 : 0;
    }
    const QString command = args.takeFirst();
    if (named)
        return named->run(args, io);
    err << "typeshelf-cli: "
        << QCoreApplication::translate("typeshelf-cli", "Unknown command '%1'; see typeshelf-cli --help").arg(command) << '\n';
    return 2;
}
