#include "Cli.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

QString usage()
{
    return QStringLiteral("Usage: typeshelf-cli COMMAND [OPTIONS]\n\n"
                          "Typeshelf's font catalogue and report, without a window.\n\n")
        + fontsCommandHelp() + reportCommandHelp() + printCommandHelp() + matchOptionHelp()
        + versionCommandHelp();
}

} // namespace

int main(int argc, char *argv[])
{
    // The report needs fonts and painting, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt would take options such as --style out of the command line for itself; the
    // subcommands' options are read from argv as given.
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
    if (command == QLatin1String("fonts"))
        return runFontsCommand(args, io);
    if (command == QLatin1String("printers"))
        return runPrintersCommand(args, io);
    if (command == QLatin1String("probe"))
        return runProbeCommand(args, io);
    if (command == QLatin1String("report"))
        return runReportCommand(args, io);
    if (command == QLatin1String("print"))
        return runPrintCommand(args, io);
    if (command == QLatin1String("version"))
        return runVersionCommand(args, io);
    err << "typeshelf-cli: unknown command '" << command << "' (see --help)\n";
    return 2;
}
