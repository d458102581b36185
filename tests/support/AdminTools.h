#pragma once

// The print server's admin tools (lpadmin, cupsenable, cupsdisable, ...) live in /usr/sbin on
// Debian, which is not on an ordinary user's PATH: they are looked up there too, so the tests
// pass for whoever runs them.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

inline QString adminTool(const QString &name)
{
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return path.isEmpty() ? name : path;
}

// Runs one admin tool against the server at SOCKET; true when it ran and succeeded. What it
// said on failure goes to the test's log.
inline bool runAdminTool(const QString &name, const QString &socket, const QStringList &args)
{
    QProcess process;
    process.start(adminTool(name), QStringList{QStringLiteral("-h"), socket} + args);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning("%s failed: %s %s", qPrintable(name), qPrintable(process.errorString()),
                 process.readAllStandardError().constData());
        return false;
    }
    return true;
}
