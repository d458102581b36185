#include "Cli.h"

QString reportCommandHelp()
{
    return {};
}

int runReportCommand(const QStringList &, CliStreams io)
{
    io.err << "typeshelf-cli: 'report' is not available yet\n";
    return 1;
}
