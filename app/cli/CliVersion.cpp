#include "Cli.h"

#include "VersionInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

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
    const QString file = files.isEmpty()
        ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("typeshelf"))
        : files.first();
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
    if (!problem.isEmpty())
        return cliFailure(io, QStringLiteral("Cannot read '%1': %2").arg(file, problem));
    const TFileVersionInfo version = readVersionInfo(file);
    for (const VersionField &f : VersionFields)
        io.out << f.key << ": " << version.*f.field << '\n';
    io.out.flush();
    return 0;
}
