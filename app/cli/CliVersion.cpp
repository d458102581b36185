#include "Cli.h"

#include "VersionInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

VerbParser versionVerb()
{
    VerbParser verb(QStringLiteral("version"), QStringLiteral("[FILE]"),
                    QCoreApplication::translate("typeshelf-cli", "The ten strings of FILE's version block, one 'Field: value' line each "
                                   "('Not defined' where the block lacks a string)."));
    verb.addPositional(QStringLiteral("FILE"),
                       QCoreApplication::translate("typeshelf-cli", "The program file to read (default: the typeshelf program beside this one)."),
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
        return verb.usageError(io, QCoreApplication::translate("typeshelf-cli", "Version takes at most one FILE"));
    const QString file = files.isEmpty()
        ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("typeshelf"))
        : files.first();
    const Result<TFileVersionInfo> version = readVersionInfo(file);
    if (!version)
        return cliFailure(io, version.failure().message());
    for (const VersionField &f : VersionFields)
        io.out << f.key << ": " << *version.*f.field << '\n';
    io.out.flush();
    return 0;
}
