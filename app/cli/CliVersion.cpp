#include "Cli.h"

#include "VersionInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString versionCommandHelp()
{
    return QStringLiteral(
        "  version [FILE]     the ten strings of FILE's version block, one 'Field: value' line each\n"
        "                     (FILE defaults to the typeshelf program beside this one;\n"
        "                     'Not defined' where the block lacks a string)\n");
}

int runVersionCommand(const QStringList &args, CliStreams io)
{
    if (args.size() > 1) {
        io.err << "typeshelf-cli: 'version' takes at most one FILE\n";
        return 2;
    }
    const QString file = args.isEmpty()
        ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("typeshelf"))
        : args.first();
    const QFileInfo info(file);
    if (!info.exists() || info.isDir()) {
        io.err << "typeshelf-cli: cannot read '" << file << "': no such file\n";
        return 1;
    }
    const TFileVersionInfo version = readVersionInfo(file);
    for (const VersionField &f : VersionFields)
        io.out << f.key << ": " << version.*f.field << '\n';
    io.out.flush();
    return 0;
}
