#include "Cli.h"

QString printCommandHelp()
{
    return {};
}

int runPrintCommand(const QStringList &, CliStreams io)
{
    io.err << "typeshelf-cli: 'print' is not available yet\n";
    return 1;
}
