#include "Cli.h"

QString versionCommandHelp()
{
    return {};
}

int runVersionCommand(const QStringList &, CliStreams io)
{
    io.err << "typeshelf-cli: 'version' is not available yet\n";
    return 1;
}
