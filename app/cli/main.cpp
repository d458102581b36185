#include "Cli.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

struct Verb
{
    const char *name;
    int (*run)(const QStringList &args, CliStreams io);
    VerbParser (*parser)();
};

const Verb verbs[] = {
    {"fonts", runFontsCommand, fontsVerb},       {"printers", runPrintersCommand, printersVerb},
    {"probe", runProbeCommand, probeVerb},       {"report", runReportCommand, reportVerb},
    {"print", runPrintCommand, printVerb},       {"version", runVersionCommand, versionVerb},
    {"info", runInfoCommand, infoVerb},
};

// Every verb's own help, one after the other.
QString usage()
{
    QString text = QStringLiteral("Usage: typeshelf-cli COMMAND [OPTIONS]\n\n"
                                  "Typeshelf's font catalogue and report, without a window. "
                                  "Exit status: 0 done, 1 failed, 2 wrong usage.\n"
                                  "'typeshelf-cli COMMAND --help' shows one command's help.\n");
    for (const Verb &verb : verbs)
        text += QLatin1Char('\n') + verb.parser().help();
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    // The report needs fonts and painting, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt would take options such as --style out of the command line for itself; the
    // verbs' options are read from argv as given.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Typeshelf"));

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
    for (const Verb &verb : verbs) {
        if (command == QLatin1String(verb.name))
            return verb.run(args, io);
    }
    err << "typeshelf-cli: Unknown command '" << command << "'; see typeshelf-cli --help\n";
    return 2;
}
