#include "Cli.h"

QString fontsCommandHelp()
{
    return {};
}

int runFontsCommand(const QStringList &, CliStreams io)
{
    io.err << "typeshelf-cli: 'fonts' is not available yet\n";
    return 1;
}

int runPrintersCommand(const QStringList &, CliStreams io)
{
    io.err << "typeshelf-cli: 'printers' is not available yet\n";
    return 1;
}

int runProbeCommand(const QStringList &, CliStreams io)
{
    io.err << "typeshelf-cli: 'probe' is not available yet\n";
    return 1;
}
