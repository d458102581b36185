// File output that never passes a failed write for a written file: full disk, special files,
// symbolic links and permissions, HTML pages moved together, cancellation and signals.
#include "FakePrintServer.h"
#include "Fakes.h"
#include "Outcomes.h"
#include "OutputFile.h"
#include "Renderers.h"
#include "ReportDocument.h"
#include "ReportSystem.h"
#include "TempRegistry.h"

#include <QtTest>

#include <QRegularExpression>

#include <csignal>
#include <thread>
#include <cstdio>
#include <cstring>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

ReportDocument pagesOfText(int pageCount)
{
    ReportDocument doc;
    doc.title = QStringLiteral("System Fonts Report");
    for (int p = 0; p < pageCount; ++p) {
        ReportPage page;
        for (int line = 0; line < 30; ++line) {
            DrawnText text;
            text.text = QStringLiteral("Page %1 line %2 The quick brown fox jumps over the lazy dog").arg(p).arg(line);
            text.face = text.family = QStringLiteral("DejaVu Sans");
            text.size = 10;
            text.x = 0.5;
            text.baseline = 0.5 + line * 0.2;
            page.texts.append(text);
        }
        doc.pages.append(page);
    }
    return doc;
}

// A file that cannot be opened reads as empty. Comparing the result with non-empty bytes therefore
// also fails when the file is gone.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Temporary files and folders the writers might have left in dir.
QStringList leftovers(const QString &dir)
{
    // The names begin with a dot, so QDir::Hidden is needed to see them, and QDir::System also
    // lists links whose target does not exist. Subfolders are not searched, so a test asks again
    // for each folder written to.
    return QDir(dir).entryList({QStringLiteral(".typeshelf-*")},
                               QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// No file of this process may grow beyond `bytes` while it lives: writes past it fail with
// EFBIG, as on a file system that is full at that point.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        // The default action of SIGXFSZ ends the process. Only with the signal ignored does the
        // write return with EFBIG, so this comes before the limit is lowered.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        // Only the soft limit is lowered. A process without privileges could not raise the hard
        // limit again in the destructor.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in the reverse order: the limit goes first, so that no write can meet it once the
    // signal has its old action back.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_before = {};
    void (*m_previousHandler)(int) = nullptr;
};

// At 0 no move fails, because the count is already 1 when it is first compared.
int failingMove = 0;   // the move (from 1) that fails in the restore test
// Counts on from test to test, so set it to 0 before installing renameFailingOnce.
int moves = 0;
// Installed as a plain function pointer, which can carry no state; hence the two globals above.
// With failingMove at 3, calls 1 and 2 rename, call 3 fails, and calls from 4 on rename again, so
// moves made afterwards to put old files back are not hindered.
int renameFailingOnce(const char *from, const char *to)
{
    if (++moves == failingMove) {
        // Callers learn the reason from errno, as with the real rename; the restore test looks for
        // this error's text in the message.
        errno = EXDEV;
        return -1;
    }
    return std::rename(from, to);
}

// The order of the members matters: system is built from server and fonts, and both renderers from
// system, so each must be declared after what it uses. Destruction then runs the other way round.
struct Renderers
{
    FakePrintServer server;
    FakeFontSource fonts;
    TRvSystem system{server, fonts};
    TRvRenderHTML html{system, nullptr};
    TRvRenderPDF pdf{system, nullptr};
    // Any format but "pdf" gives the HTML renderer. The cast gives both branches the common base
    // type, and the reference is good only while this struct lives.
    TRvRenderer &byName(const QString &format) { return format == QLatin1String("pdf") ? static_cast<TRvRenderer &>(pdf) : html; }
};

} // namespace

class OutputFileTest : public QObject
{
    Q_OBJECT

private slots:
    void fullDiskFailsAndKeepsOldFile_data();
    void fullDiskFailsAndKeepsOldFile();
    void specialFilesAreRefused_data();
    void specialFilesAreRefused();
    void symbolicLinkFollowedAndModeKept_data();
    void symbolicLinkFollowedAndModeKept();
    void htmlRestoresOldPagesWhenAMoveFails();
    void fileAddedAfterOpenGoesInPlaceWithTheOthers_data();
    void fileAddedAfterOpenGoesInPlaceWithTheOthers();
    void cancelKeepsOldFile_data();
    void cancelKeepsOldFile();
    void signalRemovesTemporaryFiles_data();
    void signalRemovesTemporaryFiles();
    void leftoversOfKilledWritersRemovedNextTime_data();
    void leftoversOfKilledWritersRemovedNextTime();
    void samePathDetected();
    void htmlReportReplacesTheOldOneWhole();
    void concurrentHtmlWritersLeaveOneReport();
};

void OutputFileTest::fullDiskFailsAndKeepsOldFile_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("limit");
    // The failure may come at any point of the file: early, in the middle, near its end.
    for (const char *format : {"pdf", "html"}) {
        for (int limit : {1, 2000, 6000})
            QTest::addRow("%s at %d bytes", format, limit) << QString::fromLatin1(format) << limit;
    }
}

// An old file stands at the path, the report is rendered over it under a size limit, and then the
// message, the old bytes and the folder are checked. A failure must leave all as it was.
void OutputFileTest::fullDiskFailsAndKeepsOldFile()
{
    QFETCH(QString, format);
    QFETCH(int, limit);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.") + format);
    QVERIFY(writeBytes(path, "old report"));
    Renderers renderers;
    TRvRenderer &renderer = renderers.byName(format);
    const ReportDocument doc = pagesOfText(12);
    {
        // Big enough to fail: the whole output is larger than the limit.
        QTemporaryDir probe;
        QVERIFY(renderer.render(doc, probe.filePath(QStringLiteral("size.") + format)));
        // Without this a limit that is never reached would look like a writer missing its error.
        // For HTML the size is that of the first page's file alone, as later pages have files of
        // their own.
        QVERIFY(QFileInfo(probe.filePath(QStringLiteral("size.") + format)).size() > limit);
    }
    QString failed;
    {
        // The limit holds for the whole process, so the block ends before the checks, whose output
        // may go to a file too.
        FileSizeLimit full{rlim_t(limit)};
        failed = whyNot(renderer.render(doc, path));
    }
    QVERIFY2(failed.contains(qt_error_string(EFBIG)), qPrintable(failed));
    QVERIFY(failed.contains(path));
    QCOMPARE(readBytes(path), QByteArray("old report"));
    QCOMPARE(leftovers(dir.path()), QStringList());
}

void OutputFileTest::specialFilesAreRefused_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("kind");
    for (const char *format : {"pdf", "html"}) {
        for (const char *kind : {"device", "fifo", "socket", "folder"})
            QTest::addRow("%s %s", format, kind) << QString::fromLatin1(format) << QString::fromLatin1(kind);
    }
}

void OutputFileTest::specialFilesAreRefused()
{
    QFETCH(QString, format);
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("special"));
    int socketFd = -1;
    // A failing QVERIFY or QCOMPARE returns from the function at once; the guard closes the socket
    // on those ways out as well. It does nothing while socketFd is -1.
    auto closeSocket = qScopeGuard([&] { if (socketFd >= 0) ::close(socketFd); });
    QString expected;
    if (kind == QLatin1String("device")) {
        path = QStringLiteral("/dev/null");
        expected = QStringLiteral("device");
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        expected = QStringLiteral("FIFO");
    } else if (kind == QLatin1String("socket")) {
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // Strictly smaller, so that at least one zero byte of the cleared address remains after
        // the name to end it.
        QVERIFY(size_t(name.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        // Binding alone creates the socket's file; nothing has to listen on it.
        QCOMPARE(::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        expected = QStringLiteral("socket");
    } else {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("special")));
        expected = QStringLiteral("folder");
    }
    struct stat before = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    // Through a symbolic link too: the link is followed to the special file.
    const QString link = dir.filePath(QStringLiteral("link"));
    QVERIFY(QFile::link(path, link));
    Renderers renderers;
    TRvRenderer &renderer = renderers.byName(format);
    for (const QString &target : {path, link}) {
        const QString failed = whyNot(renderer.render(pagesOfText(2), target));
        QVERIFY2(failed.contains(expected), qPrintable(failed));
        // The message names the path as the caller gave it: for the second target that is the
        // link, not the file it leads to.
        QVERIFY(failed.contains(target));
    }
    struct stat after = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    // Only the file type is compared. A writer that moved its finished file over the path would
    // have turned the FIFO, say, into a regular file.
    QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    QCOMPARE(leftovers(dir.path()), QStringList());
    // The path check refuses it by itself too, without a renderer.
    QVERIFY(!checkOutputPath(path));
}

void OutputFileTest::symbolicLinkFollowedAndModeKept_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("pdf") << QStringLiteral("pdf");
    QTest::newRow("html") << QStringLiteral("html");
}

void OutputFileTest::symbolicLinkFollowedAndModeKept()
{
    QFETCH(QString, format);
    QTemporaryDir dir;
    // The target gets a folder apart from the link's, so that temporary files can be looked for in
    // both places.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString target = dir.filePath(QStringLiteral("real/report.") + format);
    QVERIFY(writeBytes(target, "old"));
    // With the common umask of 022 a new file would get 0644, so a replacement that did not take
    // over the old mode shows up below.
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0600), 0);
    const QString link = dir.filePath(QStringLiteral("report.") + format);
    // Such a link is resolved from the folder it stands in, not from the process's current folder.
    QVERIFY(QFile::link(QStringLiteral("real/report.") + format, link));   // a relative link

    Renderers renderers;
    TRvRenderer &renderer = renderers.byName(format);
    QCOMPARE(whyNot(renderer.render(pagesOfText(1), link)), QString());
    // A rename onto the link's own path would have replaced the link by a regular file and left
    // the target old.
    QVERIFY(QFileInfo(link).isSymLink());
    const QByteArray written = readBytes(target);
    QVERIFY(written.startsWith(format == QLatin1String("pdf") ? "%PDF" : "<!DOCTYPE html>"));
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &status), 0);
    // The mask drops the file type and keeps the permission, set-id and sticky bits.
    QCOMPARE(int(status.st_mode & 07777), 0600);
    QCOMPARE(leftovers(dir.path()), QStringList());
    QCOMPARE(leftovers(dir.filePath(QStringLiteral("real"))), QStringList());
}

void OutputFileTest::htmlRestoresOldPagesWhenAMoveFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.html"));
    QVERIFY(writeBytes(path, "old page 1"));
    QVERIFY(QDir().mkdir(TRvRenderHTML::filesFolder(path)));
    QVERIFY(writeBytes(TRvRenderHTML::pageFileName(path, 2), "old page 2"));
    Renderers renderers;
    moves = 0;
    failingMove = 1;   // the new folder is in place when the first page's move fails
    OutputFileSet::setRenameForTest(&renameFailingOnce);
    const QString failed = whyNot(renderers.html.render(pagesOfText(4), path));
    OutputFileSet::setRenameForTest(nullptr);
    QVERIFY2(failed.contains(qt_error_string(EXDEV)), qPrintable(failed));
    QCOMPARE(readBytes(path), QByteArray("old page 1"));
    QCOMPARE(readBytes(TRvRenderHTML::pageFileName(path, 2)), QByteArray("old page 2"));
    QVERIFY(!QFile::exists(TRvRenderHTML::pageFileName(path, 3)));
    QVERIFY(!QFile::exists(TRvRenderHTML::pageFileName(path, 4)));
    QCOMPARE(leftovers(dir.path()), QStringList());
    QCOMPARE(leftovers(TRvRenderHTML::filesFolder(path)), QStringList());

    // The folder belongs to the report: what stood in it (even a folder where a page goes)
    // gives way to the new report's files whole.
    QVERIFY(QDir().mkdir(TRvRenderHTML::pageFileName(path, 3)));
    QVERIFY(renderers.html.render(pagesOfText(4), path));
    QVERIFY(QFileInfo(TRvRenderHTML::pageFileName(path, 3)).isFile());
    QVERIFY(readBytes(path).startsWith("<!DOCTYPE html>"));
}

void OutputFileTest::fileAddedAfterOpenGoesInPlaceWithTheOthers_data()
{
    QTest::addColumn<bool>("ownFolder");      // the added file in a folder none of the others is in
    QTest::addColumn<bool>("written");        // its content written before commit()
    QTest::addColumn<bool>("folderInTheWay"); // a folder stands where it is to go
    QTest::newRow("beside the others") << false << true << false;
    QTest::newRow("in a folder of its own") << true << true << false;
    QTest::newRow("never written") << true << false << false;
    QTest::newRow("a folder in its place") << true << true << true;
}

void OutputFileTest::fileAddedAfterOpenGoesInPlaceWithTheOthers()
{
    QFETCH(bool, ownFolder);
    QFETCH(bool, written);
    QFETCH(bool, folderInTheWay);
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("report.html"));
    QVERIFY(writeBytes(page, "old page"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("fonts")));
    const QString added = ownFolder ? dir.filePath(QStringLiteral("fonts/face.woff2")) : dir.filePath(QStringLiteral("face.woff2"));
    if (folderInTheWay)
        QVERIFY(QDir().mkdir(added));

    OutputFileSet files({page});
    QVERIFY(files.open());
    int index = -1;
    const Outcome addedOutcome = files.add(added, &index);
    QCOMPARE(bool(addedOutcome), !folderInTheWay);
    const bool complete = !folderInTheWay && written;
    if (addedOutcome) {
        QCOMPARE(index, 1);   // after the file given at the start
        QVERIFY(files.write(0, "new page"));
        if (written)
            QVERIFY(files.write(index, "font"));
    } else {
        QVERIFY(whyNot(addedOutcome).contains(added));
    }
    const Outcome committed = files.commit();
    QCOMPARE(bool(committed), complete);
    if (!committed)
        QVERIFY2(whyNot(committed).contains(added), qPrintable(whyNot(committed)));
    QCOMPARE(readBytes(page), complete ? QByteArray("new page") : QByteArray("old page"));
    if (!folderInTheWay)
        QCOMPARE(QFile::exists(added), complete);
    if (complete)
        QCOMPARE(readBytes(added), QByteArray("font"));
    QCOMPARE(leftovers(dir.path()), QStringList());
    QCOMPARE(leftovers(dir.filePath(QStringLiteral("fonts"))), QStringList());
}

void OutputFileTest::cancelKeepsOldFile_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("cancelAt");
    for (const char *format : {"pdf", "html"}) {
        QTest::addRow("%s first page", format) << QString::fromLatin1(format) << 1;
        QTest::addRow("%s last page", format) << QString::fromLatin1(format) << 5;
    }
}

void OutputFileTest::cancelKeepsOldFile()
{
    QFETCH(QString, format);
    QFETCH(int, cancelAt);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.") + format);
    QVERIFY(writeBytes(path, "old report"));
    Renderers renderers;
    TRvRenderer &renderer = renderers.byName(format);
    QList<int> told;
    // Returning false cancels. With cancelAt 1 the first page's call stops the rendering; with
    // cancelAt 5 the call for the last page does, when all pages are done but the old file must
    // still be kept.
    renderer.setProgress([&](int done, int count) {
        told.append(done);
        return !(done == cancelAt && count == 5);
    });
    const Outcome stopped = renderer.render(pagesOfText(5), path);
    QVERIFY(stopped.cancelled());
    QCOMPARE(stopped.failure().message(), QStringLiteral("Writing \"%1\" was cancelled").arg(path));
    // No further progress call may follow the one that cancelled.
    QCOMPARE(told.last(), cancelAt);
    QCOMPARE(readBytes(path), QByteArray("old report"));
    QCOMPARE(leftovers(dir.path()), QStringList());

    // The same renderer is used again: a cancelled run must not keep the next one from succeeding.
    renderer.setProgress([](int, int) { return true; });
    QCOMPARE(whyNot(renderer.render(pagesOfText(5), path)), QString());
}

void OutputFileTest::signalRemovesTemporaryFiles_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void OutputFileTest::signalRemovesTemporaryFiles()
{
    QFETCH(int, signal);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    const QString html = dir.filePath(QStringLiteral("report.html"));
    QVERIFY(writeBytes(pdf, "old report"));
    // A process of its own (this program, started for it) writes both kinds and waits.
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--half-written"), pdf, html});
    QVERIFY(child.waitForStarted());
    QByteArray said;
    // The word may arrive in pieces, so the output is gathered. The wait gives up after 30 seconds
    // of silence or when the child ends, and the check below then shows what was said.
    while (!said.contains("ready") && child.waitForReadyRead(30000))
        said += child.readAllStandardOutput();
    QVERIFY2(said.contains("ready"), said.constData());
    // Otherwise an empty folder at the end would prove nothing.
    QVERIFY(!leftovers(dir.path()).isEmpty());   // the temporary files are there
    QCOMPARE(::kill(pid_t(child.processId()), signal), 0);
    QVERIFY(child.waitForFinished(30000));
    // QProcess reports CrashExit for a process that died of a signal. A handler that cleaned up
    // and then called exit would give NormalExit.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);   // ended by the signal, as without us
    QCOMPARE(readBytes(pdf), QByteArray("old report"));
    // There was no HTML file before, so none may appear.
    QVERIFY(!QFile::exists(html));
    QCOMPARE(leftovers(dir.path()), QStringList());
}

void OutputFileTest::leftoversOfKilledWritersRemovedNextTime_data()
{
    QTest::addColumn<bool>("pages");
    QTest::newRow("next writer writes a file") << false;
    QTest::newRow("next writer writes pages") << true;
}

// kill -9 leaves a writer no chance to remove its temporary file and folder; the next output
// into that folder removes them, and nothing of a writer that still runs, nor what is not ours.
void OutputFileTest::leftoversOfKilledWritersRemovedNextTime()
{
    QFETCH(bool, pages);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    const QString html = dir.filePath(QStringLiteral("report.html"));
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--half-written"), pdf, html});
    QVERIFY(child.waitForStarted());
    QByteArray said;
    while (!said.contains("ready") && child.waitForReadyRead(30000))
        said += child.readAllStandardOutput();
    QVERIFY2(said.contains("ready"), said.constData());
    QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
    // This also reaps the child; until then the killed process's id would still exist.
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(leftovers(dir.path()).size(), 2);   // its file and its folder of pages

    // A writer of this process, still writing: its name tells this process and its start.
    OutputFile running(dir.filePath(QStringLiteral("running.pdf")));
    QVERIFY(running.open());
    // The id between dashes picks out this process's file from the two the child left.
    const QStringList ours = leftovers(dir.path()).filter(QStringLiteral("-%1-").arg(::getpid()));
    QCOMPARE(ours.size(), 1);
    const QStringList parts = ours.first().split(QLatin1Char('-'));
    QCOMPARE(parts.size(), 4);   // ".typeshelf", pid, start, random letters
    // This process id with another start: a process that had the id before and is gone.
    const QString reused = QStringLiteral(".typeshelf-%1-%2-Reused12").arg(parts[1]).arg(parts[2].toLongLong() + 1);
    // The start is one more than this process's own, so the id alone would make the file look like
    // one in use. It is missing from the expected list below: it must be removed.
    QVERIFY(writeBytes(dir.filePath(reused), "left"));
    // Not ours to judge: a name of another form, and a dead writer's link.
    QVERIFY(writeBytes(dir.filePath(QStringLiteral(".typeshelf-AbCdEfGh")), "other"));
    // Id and form are those of a dead writer, so only its being a link sets this entry apart.
    const QString link = QStringLiteral(".typeshelf-%1-5-Link1234").arg(child.processId());
    QVERIFY(QFile::link(pdf, dir.filePath(link)));
    // A dead writer's folder still holding the old copy of a file it was replacing.
    const QString withOld = QStringLiteral(".typeshelf-%1-5-Old123").arg(child.processId());
    QVERIFY(QDir(dir.path()).mkdir(withOld));
    QVERIFY(writeBytes(dir.filePath(withOld + QStringLiteral("/old-0")), "old page"));

    // Either kind of writer must clean up. The folder is looked at only after the commit, so the
    // test does not depend on which step does it.
    if (pages) {
        OutputFileSet next({dir.filePath(QStringLiteral("next.html"))});
        QVERIFY(next.open() && next.write(0, "page") && next.commit());
    } else {
        OutputFile next(dir.filePath(QStringLiteral("next.pdf")));
        QVERIFY(next.open());
        next.device()->write("next");
        QVERIFY(next.commit());
    }
    // Of seven entries four stay. The child's file, its folder and the reused id's file must go,
    // and the new writer must leave nothing of its own.
    QStringList expected{ours.first(), QStringLiteral(".typeshelf-AbCdEfGh"), link, withOld};
    // Both lists are sorted alike, since QDir's order need not be that of QStringList::sort.
    expected.sort();
    QStringList left = leftovers(dir.path());
    left.sort();
    QCOMPARE(left, expected);
    // The running writer can still finish, so its temporary file was not only listed but usable.
    QVERIFY(running.commit());
}

void OutputFileTest::samePathDetected()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.x"));
    // Neither out.x nor the folder sub exists yet, so the paths must be matched without the files.
    QVERIFY(sameOutputFile(path, dir.filePath(QStringLiteral("sub/../out.x"))));
    QVERIFY(QFile::link(path, dir.filePath(QStringLiteral("link.x"))));
    // The link still leads to nothing here; the same pair is asked again below, the other way
    // round, once the file exists.
    QVERIFY(sameOutputFile(path, dir.filePath(QStringLiteral("link.x"))));
    QVERIFY(writeBytes(path, "x"));
    QVERIFY(sameOutputFile(dir.filePath(QStringLiteral("link.x")), path));
    QVERIFY(!sameOutputFile(path, dir.filePath(QStringLiteral("other.x"))));
}

namespace {

// Which report each file of an HTML report came from: its title's writer and its page count.
struct ReportSeen
{
    QSet<QString> titles;   // "Writer N/M": the title without the page, and the page count
    QStringList pages;      // the page files of the folder
};

ReportSeen seenReport(const QString &path)
{
    static const QRegularExpression title(QStringLiteral("<title>(.*) - Page \\d+ of (\\d+)</title>"));
    ReportSeen seen;
    const auto note = [&](const QString &file) {
        const QRegularExpressionMatch match = title.match(QString::fromUtf8(readBytes(file)));
        seen.titles.insert(match.hasMatch() ? match.captured(1) + QLatin1Char('/') + match.captured(2) : file);
    };
    note(path);
    const QDir folder(TRvRenderHTML::filesFolder(path));
    for (const QString &name : folder.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (name.startsWith(QStringLiteral("page"))) {
            seen.pages.append(name);
            note(folder.filePath(name));
        }
    }
    seen.pages.sort();
    return seen;
}

QStringList pageNames(int count)
{
    QStringList names;
    for (int page = 2; page <= count; ++page)
        names.append(QStringLiteral("page%1.html").arg(page));
    names.sort();
    return names;
}

} // namespace

// A shorter report over a longer one leaves exactly its own pages: none of the old stays.
void OutputFileTest::htmlReportReplacesTheOldOneWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.html"));
    Renderers renderers;
    ReportDocument longer = pagesOfText(9), shorter = pagesOfText(4);
    longer.title = QStringLiteral("Long");
    shorter.title = QStringLiteral("Short");
    QVERIFY(renderers.html.render(longer, path));
    QCOMPARE(seenReport(path).pages, pageNames(9));
    QVERIFY(renderers.html.render(shorter, path));
    const ReportSeen seen = seenReport(path);
    QCOMPARE(seen.pages, pageNames(4));
    QCOMPARE(seen.titles, QSet<QString>{QStringLiteral("Short/4")});
    QCOMPARE(leftovers(dir.path()), QStringList());
    QCOMPARE(leftovers(TRvRenderHTML::filesFolder(path)), QStringList());
}

// Writers of one report at once, each of another length: every one succeeds, and what stands
// is one whole report, the first page and the folder from the same writer.
void OutputFileTest::concurrentHtmlWritersLeaveOneReport()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.html"));
    constexpr int kWriters = 20;
    QList<QString> failures(kWriters);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&failures, &path, w] {
            Renderers renderers;
            ReportDocument doc = pagesOfText(2 + w % 7);
            doc.title = QStringLiteral("Writer %1").arg(w);
            failures[w] = whyNot(renderers.html.render(doc, path));
        });
    }
    for (std::thread &writer : writers)
        writer.join();
    for (int w = 0; w < kWriters; ++w)
        QVERIFY2(failures.at(w).isEmpty(), qPrintable(failures.at(w)));
    const ReportSeen seen = seenReport(path);
    QCOMPARE(seen.titles.size(), 1);
    const int count = seen.titles.begin()->section(QLatin1Char('/'), 1).toInt();
    QCOMPARE(seen.pages, pageNames(count));
    QCOMPARE(leftovers(dir.path()), QStringList());
}

// Started with --half-written PDF HTML, the program is the signal test's writer instead.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Any other arguments go to Qt Test. The flag needs exactly two paths after it.
    if (argc == 4 && std::strcmp(argv[1], "--half-written") == 0) {
        // Half-written outputs of both kinds, then a wait for the test's signal.
        OutputFile file(QString::fromLocal8Bit(argv[2]));
        const QString html = QString::fromLocal8Bit(argv[3]);
        // Two pages are announced but only the first is written, so the set is incomplete when the
        // signal comes.
        OutputFileSet pages({html, QFileInfo(html).dir().filePath(QStringLiteral("page2.html"))});
        // Ending before "ready" is printed makes the parent's wait stop and its check fail.
        if (!file.open() || !pages.open() || !pages.write(0, "page one"))
            return 3;
        file.device()->write("partial");
        std::fputs("ready\n", stdout);
        // Output to a pipe is buffered, so without the flush the parent would never see the word
        // while this process waits.
        std::fflush(stdout);
        // pause returns after a handled signal, hence the loop. It never ends, so the destructors
        // of file and pages do not run and cannot be what removes the temporary files.
        for (;;)
            ::pause();
    }
    OutputFileTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_outputfile.moc"
