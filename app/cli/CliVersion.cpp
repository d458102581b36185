#include "Cli.h"

#include "VersionInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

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
    // Looked at before it is opened: a FIFO without a writer would block the open forever.
    struct stat status = {};
    QString problem;
    if (::stat(QFile::encodeName(file).constData(), &status) != 0)
        problem = errno == ENOENT ? QStringLiteral("no such file") : qt_error_string(errno);
    else if (S_ISDIR(status.st_mode))
        problem = QStringLiteral("it is a folder");
    else if (S_ISFIFO(status.st_mode))
        problem = QStringLiteral("it is a named pipe (FIFO), not a regular file");
    else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        problem = QStringLiteral("it is a device, not a regular file");
    else if (S_ISSOCK(status.st_mode))
        problem = QStringLiteral("it is a socket, not a regular file");
    else if (!S_ISREG(status.st_mode))
        problem = QStringLiteral("it is not a regular file");
    if (!problem.isEmpty()) {
        io.err << "typeshelf-cli: cannot read '" << file << "': " << problem << '\n';
        return 1;
    }
    const TFileVersionInfo version = readVersionInfo(file);
    for (const VersionField &f : VersionFields)
        io.out << f.key << ": " << version.*f.field << '\n';
    io.out.flush();
    return 0;
}
