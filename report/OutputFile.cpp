#include "OutputFile.h"
#include "Messages.h"

#include "TempRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

QString systemReason(int error)
{
    return qt_error_string(error);
}

QString cannotWrite(const QString &path, const QString &reason)
{
    return Messages::cannotWrite(path, reason);
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// The target of a path: symbolic links followed (relative links against their own folder).
struct Target
{
    QString real;             // the file that is replaced
    bool exists = false;
    struct stat status = {};
    QString problem;          // why it cannot be written, empty when it can
};

QString kindProblem(mode_t mode)
{
    if (S_ISDIR(mode))
        return QCoreApplication::translate("OutputFile", "it is a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("OutputFile", "it is a device, not a regular file");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("OutputFile", "it is a named pipe (FIFO), not a regular file");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("OutputFile", "it is a socket, not a regular file");
    return QCoreApplication::translate("OutputFile", "it is not a regular file");
}

Target resolve(const QString &path)
{
    Target target;
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st = {};
        if (::lstat(encoded(current).constData(), &st) != 0) {
            target.real = current;
            if (errno != ENOENT)
                target.problem = systemReason(errno);
            return target;   // a new file (its folder is checked when the file is made)
        }
        if (S_ISLNK(st.st_mode)) {
            const QString link = QFile::symLinkTarget(current);
            if (link.isEmpty()) {
                target.real = current;
                target.problem = QCoreApplication::translate("OutputFile", "the symbolic link cannot be read");
                return target;
            }
            current = link;   // absolute: Qt resolves a relative link against the link's folder
            continue;
        }
        target.real = current;
        target.exists = true;
        target.status = st;
        if (!S_ISREG(st.st_mode))
            target.problem = kindProblem(st.st_mode);
        return target;
    }
    target.real = current;
    target.problem = systemReason(ELOOP);
    return target;
}

// When a process began, in clock ticks after boot (field 22 of /proc/PID/stat), or -1 when it
// does not run (or /proc cannot tell).
qint64 processStart(qint64 pid)
{
    char path[48];
    std::snprintf(path, sizeof path, "/proc/%lld/stat", static_cast<long long>(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char buffer[1024];
    const ssize_t length = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (length <= 0)
        return -1;
    buffer[length] = '\0';
    // The command name is in parentheses and may hold anything: count fields after its last ')'.
    const char *field = std::strrchr(buffer, ')');
    if (!field)
        return -1;
    for (int n = 2; n < 22; ++n) {
        field = std::strchr(field + 1, ' ');
        if (!field)
            return -1;
    }
    return std::strtoll(field + 1, nullptr, 10);
}

// Temporary files and folders are named ".typeshelf-PID-START-RANDOM": the writer's process id
// and start time, so a later run can tell one whose writer is gone (killed, crashed) from one
// that is being written, with a process id used again by another process told apart too.
QString tempPrefix()
{
    static const QString prefix = QStringLiteral(".typeshelf-%1-%2-")
                                      .arg(qint64(::getpid())).arg(processStart(::getpid()));
    return prefix;
}

QString randomName()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = tempPrefix();
    for (int i = 0; i < 8; ++i)
        name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return name;
}

// Whether a name is one of our temporary files or folders whose writer no longer runs.
bool abandonedName(const char *name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.typeshelf-(\\d+)-(\\d+)-[A-Za-z0-9]+$"));
    const QRegularExpressionMatch match = pattern.match(QLatin1String(name));
    if (!match.hasMatch())
        return false;
    bool pidOk = false, startOk = false;
    const qint64 pid = match.captured(1).toLongLong(&pidOk);
    const qint64 start = match.captured(2).toLongLong(&startOk);
    if (!pidOk || !startOk || pid <= 0)
        return false;
    return processStart(pid) != start;
}

// Removes, in a folder, the temporary files and folders of writers that died before they could
// (kill -9, a crash, a power cut): only ours by name and owner, only regular files and folders
// of regular files, never following a link. A folder still holding the old copy of a replaced
// file ("old-N") stays, for a person to recover it from.
void removeAbandoned(const QString &folder)
{
    if (processStart(::getpid()) < 0)
        return;   // no /proc: no writer can be told gone
    const int dir = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    DIR *entries = ::fdopendir(::dup(dir));
    while (dirent *entry = entries ? ::readdir(entries) : nullptr) {
        if (std::strncmp(entry->d_name, ".typeshelf-", 11) != 0 || !abandonedName(entry->d_name))
            continue;
        struct stat status;
        if (::fstatat(dir, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || status.st_uid != ::geteuid())
            continue;
        if (S_ISREG(status.st_mode)) {
            ::unlinkat(dir, entry->d_name, 0);
            continue;
        }
        if (!S_ISDIR(status.st_mode))
            continue;
        const int inner = ::openat(dir, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        DIR *files = inner >= 0 ? ::fdopendir(inner) : nullptr;
        if (!files) {
            if (inner >= 0)
                ::close(inner);
            continue;
        }
        bool keep = false;
        QList<QByteArray> names;
        while (dirent *file = ::readdir(files)) {
            const QByteArray name(file->d_name);
            if (name == "." || name == "..")
                continue;
            struct stat fileStatus;
            if (name.startsWith("old-") || ::fstatat(inner, file->d_name, &fileStatus, AT_SYMLINK_NOFOLLOW) != 0
                || !S_ISREG(fileStatus.st_mode))
                keep = true;
            names.append(name);
        }
        if (!keep) {
            for (const QByteArray &name : std::as_const(names))
                ::unlinkat(inner, name.constData(), 0);
            ::unlinkat(dir, entry->d_name, AT_REMOVEDIR);
        }
        ::closedir(files);
    }
    if (entries)
        ::closedir(entries);
    ::close(dir);
}

// A file descriptor's writes, collected in a buffer and written out in large pieces. The first
// failure sticks: later writes fail and the owner reports it.
class CheckedFileDevice : public QIODevice
{
public:
    explicit CheckedFileDevice(int fd) : m_fd(fd) { m_buffer.reserve(bufferSize); }

    bool isSequential() const override { return false; }
    int failure() const { return m_errno; }

    bool writeOut()
    {
        const char *data = m_buffer.constData();
        qsizetype left = m_buffer.size();
        while (left > 0 && m_errno == 0) {
            const ssize_t written = ::write(m_fd, data, size_t(left));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                fail(errno);
                break;
            }
            if (written == 0) {   // no progress and no reason: report the full disk it means
                fail(ENOSPC);
                break;
            }
            data += written;
            left -= written;
        }
        m_buffer.clear();
        return m_errno == 0;
    }

    bool seek(qint64 pos) override
    {
        if (!writeOut())
            return false;
        if (::lseek(m_fd, off_t(pos), SEEK_SET) < 0) {
            fail(errno);
            return false;
        }
        return QIODevice::seek(pos);
    }

    void fail(int error)
    {
        if (m_errno == 0) {
            m_errno = error;
            setErrorString(systemReason(error));
        }
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        if (m_errno != 0)
            return -1;
        m_buffer.append(data, qsizetype(length));
        if (m_buffer.size() >= bufferSize && !writeOut())
            return -1;
        return length;
    }

private:
    static constexpr qsizetype bufferSize = 256 * 1024;
    int m_fd;
    int m_errno = 0;
    QByteArray m_buffer;
};

// Makes a new file beside nothing else: O_EXCL under a random name in folder. A file that
// replaces an existing one is made private first and gets the old file's bits at the end.
int makeTempFile(const QString &folder, bool replacing, QString *made, int *error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = QDir(folder).filePath(randomName());
        const int fd = ::open(encoded(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              replacing ? 0600 : 0666);
        if (fd >= 0) {
            *made = candidate;
            return fd;
        }
        if (errno != EEXIST) {
            *error = errno;
            return -1;
        }
    }
    *error = EEXIST;
    return -1;
}

// The old file's permission bits and owner on the new one (the owner where allowed).
int keepPermissions(int fd, const Target &target)
{
    if (!target.exists)
        return 0;
    if (::fchmod(fd, target.status.st_mode & 07777) != 0)
        return errno;
    if (::fchown(fd, target.status.st_uid, target.status.st_gid) != 0) {
        // Not ours to give away: the group alone, and failing that the writer's owner and group
        // stay, which is no failure of the write.
        if (::fchown(fd, uid_t(-1), target.status.st_gid) != 0)
            return 0;
    }
    return 0;
}

// flush, permissions, fsync (unless the caller syncs the whole file system later), close: 0 or
// the first errno.
int finishFile(CheckedFileDevice &device, int &fd, const Target &target, bool sync = true)
{
    int error = 0;
    if (!device.writeOut())
        error = device.failure();
    if (error == 0)
        error = keepPermissions(fd, target);
    if (error == 0 && sync && ::fsync(fd) != 0)
        error = errno;
    device.close();
    if (::close(fd) != 0 && error == 0)
        error = errno;
    fd = -1;
    return error;
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

OutputFileSet::RenameFunction renameForMoves = &std::rename;

Failure failed(const QString &message)
{
    return Failure(message, FailureKind::CannotWrite);
}

} // namespace

Outcome checkOutputPath(const QString &path)
{
    const QString problem = resolve(path).problem;
    if (problem.isEmpty())
        return {};
    return failed(cannotWrite(path, problem));
}

bool sameOutputFile(const QString &a, const QString &b)
{
    const Target first = resolve(a);
    const Target second = resolve(b);
    if (first.exists && second.exists)
        return first.status.st_dev == second.status.st_dev && first.status.st_ino == second.status.st_ino;
    return QDir::cleanPath(first.real) == QDir::cleanPath(second.real);
}

// ---------------------------------------------------------------------------------------------

struct OutputFile::Private
{
    Target target;
    QString temp;
    int fd = -1;
    int handle = -1;
    std::unique_ptr<CheckedFileDevice> device;

    void removeTemp()
    {
        device.reset();
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
        if (!temp.isEmpty()) {
            ::unlink(encoded(temp).constData());
            temp.clear();
        }
        TempRegistry::release(handle);
        handle = -1;
    }
};

OutputFile::OutputFile(const QString &path) : m_path(path) {}

OutputFile::~OutputFile()
{
    discard();
}

Outcome OutputFile::open()
{
    discard();
    m_error.clear();
    d = std::make_unique<Private>();
    d->target = resolve(m_path);
    if (!d->target.problem.isEmpty()) {
        m_error = cannotWrite(m_path, d->target.problem);
        d.reset();
        return failed(m_error);
    }
    int error = 0;
    removeAbandoned(QFileInfo(d->target.real).absolutePath());
    d->fd = makeTempFile(QFileInfo(d->target.real).absolutePath(), d->target.exists, &d->temp, &error);
    if (d->fd < 0) {
        m_error = cannotWrite(m_path, systemReason(error));
        d.reset();
        return failed(m_error);
    }
    d->handle = TempRegistry::add(encoded(d->temp), false);
    d->device = std::make_unique<CheckedFileDevice>(d->fd);
    d->device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return {};
}

QIODevice *OutputFile::device() const
{
    return d ? d->device.get() : nullptr;
}

Outcome OutputFile::commit()
{
    if (!d || !d->device) {
        if (m_error.isEmpty())
            m_error = cannotWrite(m_path, QCoreApplication::translate("OutputFile", "the file was not opened"));
        return failed(m_error);
    }
    int error = finishFile(*d->device, d->fd, d->target);
    if (error == 0 && renameForMoves(encoded(d->temp).constData(), encoded(d->target.real).constData()) != 0)
        error = errno;
    if (error != 0) {
        m_error = cannotWrite(m_path, systemReason(error));
        d->removeTemp();
        d.reset();
        return failed(m_error);
    }
    d->temp.clear();   // it is the target now
    syncFolder(QFileInfo(d->target.real).absolutePath());
    d->removeTemp();
    d.reset();
    return {};
}

void OutputFile::discard()
{
    if (d) {
        d->removeTemp();
        d.reset();
    }
}

// ---------------------------------------------------------------------------------------------

struct OutputFileSet::Private
{
    struct Folder
    {
        QString path;
        int handle = -1;
        // Opened before any file is written in it: syncfs() through it reports every write
        // error of its file system since then.
        int fd = -1;
    };
    QList<Target> targets;
    QList<QString> written;        // temporary file per index, empty until written
    std::map<QString, Folder> folders;   // by the targets' real folder

    QString tempFor(int index) const
    {
        const QString folder = QFileInfo(targets.at(index).real).absolutePath();
        return QDir(folders.at(folder).path).filePath(QString::number(index));
    }
    QString backupFor(int index) const
    {
        const QString folder = QFileInfo(targets.at(index).real).absolutePath();
        return QDir(folders.at(folder).path).filePath(QStringLiteral("old-%1").arg(index));
    }

    void removeFolders()
    {
        for (auto &[real, folder] : folders) {
            QDir dir(folder.path);
            for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
                ::unlink(encoded(dir.filePath(name)).constData());
            ::rmdir(encoded(folder.path).constData());
            TempRegistry::release(folder.handle);
            if (folder.fd >= 0)
                ::close(folder.fd);
        }
        folders.clear();
    }
};

OutputFileSet::OutputFileSet(const QStringList &paths) : m_paths(paths) {}

OutputFileSet::~OutputFileSet()
{
    discard();
}

void OutputFileSet::setRenameForTest(RenameFunction rename)
{
    renameForMoves = rename ? rename : &std::rename;
}

Outcome OutputFileSet::open()
{
    discard();
    m_error.clear();
    d = std::make_unique<Private>();
    for (const QString &path : std::as_const(m_paths)) {
        Target target = resolve(path);
        if (!target.problem.isEmpty()) {
            m_error = cannotWrite(path, target.problem);
            d.reset();
            return failed(m_error);
        }
        d->targets.append(target);
        d->written.append(QString());
    }
    for (int i = 0; i < d->targets.size(); ++i) {
        if (Outcome made = openFolderFor(i); !made)
            return made;
    }
    return {};
}

Outcome OutputFileSet::openFolderFor(int i)
{
    const QString real = QFileInfo(d->targets.at(i).real).absolutePath();
    if (d->folders.count(real))
        return {};
    removeAbandoned(real);
    QByteArray pattern = encoded(QDir(real).filePath(tempPrefix() + QStringLiteral("XXXXXX")));
    if (!::mkdtemp(pattern.data())) {
        m_error = cannotWrite(m_paths.at(i), systemReason(errno));
        d->removeFolders();
        d.reset();
        return failed(m_error);
    }
    Private::Folder folder;
    folder.path = QFile::decodeName(pattern);
    folder.handle = TempRegistry::add(pattern, true);
    folder.fd = ::open(pattern.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.fd < 0) {
        m_error = cannotWrite(m_paths.at(i), systemReason(errno));
        d->folders.emplace(real, folder);
        d->removeFolders();
        d.reset();
        return failed(m_error);
    }
    d->folders.emplace(real, folder);
    return {};
}

Outcome OutputFileSet::add(const QString &path, int *index)
{
    if (!d)
        return failed(cannotWrite(path, QCoreApplication::translate("OutputFile", "the files were not opened")));
    Target target = resolve(path);
    if (!target.problem.isEmpty()) {
        m_error = cannotWrite(path, target.problem);
        discard();
        return failed(m_error);
    }
    m_paths.append(path);
    d->targets.append(target);
    d->written.append(QString());
    const int added = int(d->targets.size()) - 1;
    if (Outcome made = openFolderFor(added); !made)
        return made;
    if (index)
        *index = added;
    return {};
}

Outcome OutputFileSet::write(int index, const QByteArray &bytes)
{
    if (!d || index < 0 || index >= d->targets.size())
        return failed(cannotWrite(m_paths.value(index), QCoreApplication::translate("OutputFile", "the files were not opened")));
    const Target &target = d->targets.at(index);
    const QString temp = d->tempFor(index);
    int fd = ::open(encoded(temp).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                    target.exists ? 0600 : 0666);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        d->written[index] = temp;
        CheckedFileDevice device(fd);
        device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        device.write(bytes);
        // Synced all at once before commit() moves them: one wait for the disk, not one a file.
        error = finishFile(device, fd, target, false);
    }
    if (error != 0) {
        m_error = cannotWrite(m_paths.at(index), systemReason(error));
        discard();
        return failed(m_error);
    }
    return {};
}

Outcome OutputFileSet::commit()
{
    if (!d) {
        if (m_error.isEmpty())
            m_error = cannotWrite(m_paths.value(0), QCoreApplication::translate("OutputFile", "the files were not opened"));
        return failed(m_error);
    }
    for (int i = 0; i < d->targets.size(); ++i) {
        if (d->written.at(i).isEmpty()) {
            m_error = cannotWrite(m_paths.at(i), QCoreApplication::translate("OutputFile", "the file was not written"));
            discard();
            return failed(m_error);
        }
    }
    // Every file on disk before any replaces an old one: one sync per file system written.
    for (const auto &[real, folder] : d->folders) {
        if (::syncfs(folder.fd) != 0) {
            m_error = cannotWrite(m_paths.value(0), systemReason(errno));
            discard();
            return failed(m_error);
        }
    }
    enum Backup { None, Linked, Moved };
    QList<Backup> backups(d->targets.size(), None);
    int moved = 0;
    int error = 0;
    for (; moved < d->targets.size(); ++moved) {
        const Target &target = d->targets.at(moved);
        const QByteArray real = encoded(target.real);
        if (target.exists) {
            // A second name for the old file keeps it until the new one is in place.
            const QByteArray backup = encoded(d->backupFor(moved));
            if (::link(real.constData(), backup.constData()) == 0) {
                backups[moved] = Linked;
            } else if (::rename(real.constData(), backup.constData()) == 0) {
                backups[moved] = Moved;
            } else {
                error = errno;
                break;
            }
        }
        if (renameForMoves(encoded(d->written.at(moved)).constData(), real.constData()) != 0) {
            error = errno ? errno : EIO;
            break;
        }
    }
    if (error != 0) {
        // Back as it was: old files return, new files that had no old one go.
        for (int i = 0; i <= moved && i < d->targets.size(); ++i) {
            const QByteArray real = encoded(d->targets.at(i).real);
            if (backups.at(i) != None)
                ::rename(encoded(d->backupFor(i)).constData(), real.constData());
            else if (i < moved)
                ::unlink(real.constData());
        }
        m_error = cannotWrite(m_paths.at(qMin(moved, int(m_paths.size()) - 1)), systemReason(error));
        discard();
        return failed(m_error);
    }
    for (const auto &[real, folder] : d->folders)
        syncFolder(real);
    d->removeFolders();
    d.reset();
    return {};
}

void OutputFileSet::discard()
{
    if (d) {
        d->removeFolders();
        d.reset();
    }
}

// ---------------------------------------------------------------------------------------------

struct OutputReportFolder::Private
{
    OutputFile firstPage;
    QString parent;      // the folder both are in
    QString folder;      // the report's folder, its real path
    QString temp;        // the new folder, beside it until commit
    int tempFd = -1;     // opened before any file is written: syncfs() reports their errors
    int handle = -1;
    bool pageWritten = false;

    explicit Private(const QString &page) : firstPage(page) {}

    // Removes a folder of plain files (a temporary one, or the old report's folder after the
    // exchange); whatever is not a plain file keeps it, under its temporary name, which the
    // next output into the folder beside it removes once its writer is gone.
    static void removeFlatFolder(const QString &path)
    {
        QDir dir(path);
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            ::unlink(encoded(dir.filePath(name)).constData());
        ::rmdir(encoded(path).constData());
    }

    void removeTemp()
    {
        if (tempFd >= 0) {
            ::close(tempFd);
            tempFd = -1;
        }
        if (!temp.isEmpty())
            removeFlatFolder(temp);
        temp.clear();
        TempRegistry::release(handle);
        handle = -1;
    }
};

OutputReportFolder::OutputReportFolder(const QString &firstPage, const QString &folder)
    : m_firstPage(firstPage), m_folder(folder)
{
}

OutputReportFolder::~OutputReportFolder()
{
    discard();
}

void OutputReportFolder::discard()
{
    if (d) {
        d->firstPage.discard();
        d->removeTemp();
        d.reset();
    }
}

Outcome OutputReportFolder::open()
{
    discard();
    m_error.clear();
    d = std::make_unique<Private>(m_firstPage);
    // The page first: it checks its path and removes what dead writers left beside it.
    if (Outcome opened = d->firstPage.open(); !opened) {
        d.reset();
        return opened;
    }
    const QFileInfo folderInfo(m_folder);
    d->parent = folderInfo.absolutePath();
    d->folder = folderInfo.absoluteFilePath();
    struct stat status = {};
    if (::lstat(encoded(d->folder).constData(), &status) == 0 && !S_ISDIR(status.st_mode)) {
        m_error = cannotWrite(m_folder, QCoreApplication::translate("OutputFile", "it is not a folder"));
        discard();
        return failed(m_error);
    }
    QByteArray pattern = encoded(QDir(d->parent).filePath(tempPrefix() + QStringLiteral("XXXXXX")));
    if (!::mkdtemp(pattern.data())) {
        m_error = cannotWrite(m_folder, systemReason(errno));
        discard();
        return failed(m_error);
    }
    d->temp = QFile::decodeName(pattern);
    d->handle = TempRegistry::add(pattern, true);
    d->tempFd = ::open(pattern.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder reached by others gets the usual bits, not mkdtemp's private ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(pattern.constData(), 0777 & ~mask);
    return {};
}

Outcome OutputReportFolder::writeFirstPage(const QByteArray &bytes)
{
    if (!d)
        return failed(m_error.isEmpty() ? cannotWrite(m_firstPage, QCoreApplication::translate("OutputFile", "the file was not opened")) : m_error);
    d->firstPage.device()->write(bytes);
    d->pageWritten = true;
    return {};
}

Outcome OutputReportFolder::write(const QString &fileName, const QByteArray &bytes)
{
    const QString path = QDir(m_folder).filePath(fileName);
    if (!d || d->tempFd < 0)
        return failed(m_error.isEmpty() ? cannotWrite(path, QCoreApplication::translate("OutputFile", "the folder was not opened")) : m_error);
    const QByteArray name = encoded(fileName);
    const int fd = ::openat(d->tempFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    int error = fd < 0 ? errno : 0;
    for (qsizetype done = 0; error == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            error = n < 0 ? errno : ENOSPC;
        else
            done += n;
    }
    if (fd >= 0 && ::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        m_error = cannotWrite(path, systemReason(error));
        discard();
        return failed(m_error);
    }
    return {};
}

Outcome OutputReportFolder::commit()
{
    if (!d || d->tempFd < 0 || !d->pageWritten)
        return failed(m_error.isEmpty() ? cannotWrite(m_firstPage, QStringLiteral("the report was not written")) : m_error);
    const auto fail = [this](const QString &path, int error) {
        m_error = cannotWrite(path, systemReason(error));
        discard();
        return failed(m_error);
    };
    // Every file of the new folder on disk before it takes the old one's place.
    if (::syncfs(d->tempFd) != 0)
        return fail(m_folder, errno);

    // One writer at a time swaps a report in: the folder and the first page go together.
    const int parentFd = ::open(encoded(d->parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        return fail(m_folder, errno);
    const auto unlock = qScopeGuard([parentFd] { ::close(parentFd); });   // closing releases the lock
    constexpr auto kLockWait = std::chrono::seconds(10);
    const auto giveUp = std::chrono::steady_clock::now() + kLockWait;
    while (::flock(parentFd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return fail(m_folder, errno);
        if (std::chrono::steady_clock::now() > giveUp) {
            m_error = Messages::cannotWrite(m_firstPage, QStringLiteral("another report is being written to \"%1\"").arg(m_folder));
            discard();
            return failed(m_error);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    QByteArray temp = encoded(d->temp);
    const QByteArray folder = encoded(d->folder);
    // Exchanged with the old folder in one step, or moved to a free name; a folder another
    // writer put in between the two tries is exchanged in turn.
    bool exchanged = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, folder.constData(), RENAME_EXCHANGE) == 0) {
            exchanged = true;
            break;
        }
        if (errno == EINVAL) {
            // A file system without the exchange: the old folder steps aside under a
            // temporary name of ours, then the new one moves in.
            QByteArray aside = encoded(QDir(d->parent).filePath(randomName()));
            if (::rename(folder.constData(), aside.constData()) == 0) {
                if (::rename(temp.constData(), folder.constData()) != 0) {
                    const int error = errno;
                    ::rename(aside.constData(), folder.constData());
                    return fail(m_folder, error);
                }
                temp = aside;
                exchanged = true;
                break;
            }
        }
        if (errno != ENOENT)
            return fail(m_folder, errno);
        if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, folder.constData(), RENAME_NOREPLACE) == 0)
            break;
        if (errno != EEXIST)
            return fail(m_folder, errno);
    }
    TempRegistry::release(d->handle);
    d->handle = -1;
    ::close(d->tempFd);
    d->tempFd = -1;
    // The temporary name holds the old folder now (or nothing).
    const QString old = exchanged ? QFile::decodeName(temp) : QString();
    d->temp.clear();

    if (Outcome placed = d->firstPage.commit(); !placed) {
        // The old report back as it was: its folder returns, the new one goes.
        const QByteArray failed = encoded(QDir(d->parent).filePath(randomName()));
        if (::rename(folder.constData(), failed.constData()) == 0 && exchanged)
            ::rename(temp.constData(), folder.constData());
        Private::removeFlatFolder(QFile::decodeName(failed));
        m_error = placed.failure().message();
        d.reset();
        return placed;
    }
    syncFolder(d->parent);
    if (!old.isEmpty()) {
        // Still a temporary name of ours: the next output here removes it should we die now.
        Private::removeFlatFolder(old);
    }
    d.reset();
    return {};
}
