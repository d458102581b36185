#include "Cli.h"

#include "VersionInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

VerbParser versionVerb()
{
    VerbParser verb(QStringLiteral("version"), QStringLiteral("[FILE]"),
                    QStringLiteral("The ten strings of FILE's version block, one 'Field: value' line each "
                                   "('Not defined' where the block lacks a string)."));
    verb.addPositional(QStringLiteral("FILE"),
                       QStringLiteral("The program file to read (default: the typeshelf program beside this one)."),
                       QStringLiteral("[FILE]"));
    return verb;
}

int runVersionCommand(const QStringList &args, CliStreams io)
{
    VerbParser verb = versionVerb();
    if (const auto status = verb.parse(args, io))
        return *status;
    const QStringList files = verb.values().positionalArguments();
    if (files.size() > 1)
        return verb.usageError(io, QStringLiteral("Version takes at most one FILE"));
    // typeshelf-cli hands this command over naming itself: its folder holds typeshelf.
    const QString command = qEnvironmentVariable("TYPESHELF_CLI_PATH");
    const QString folder = command.isEmpty() ? QCoreApplication::applicationDirPath() : QFileInfo(command).path();
    const QString file = files.isEmpty() ? QDir(folder).filePath(QStringLiteral("typeshelf")) : files.first();
    const Result<TFileVersionInfo> version = readVersionInfo(file);
    if (!version)
        return cliFailure(io, version.failure().message());
    for (const VersionField &f : VersionFields)
        io.out << f.key << ": " << *version.*f.field << '\n';
    io.out.flush();
    return 0;
}
