#pragma once

#include "Failure.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;

// Output that never passes a failed write for a written file.
//
// OutputFile writes one file: open() checks the path and creates a temporary file beside the
// real target; the writer writes into device(); commit() flushes, syncs and closes (every step
// checked) and only then renames the temporary file over the target. Until commit() succeeds
// the old file is untouched, and on any failure, on discard() and on destruction the temporary
// file is removed (on SIGINT/SIGTERM too: see TempRegistry). Temporary files and folders are
// named ".typeshelf-PID-START-RANDOM" after their writer's process and its start time: a writer
// killed outright (kill -9, a crash) cannot remove its own, and the next output into that folder
// removes every one whose writer no longer runs.
//
// The path rules shared with OutputFileSet:
// - a symbolic link is followed: the file it points to is replaced, the link stays;
// - an existing file keeps its permission bits (and its owner where the process may set it);
//   a new file gets the usual 0666 less the umask;
// - a folder, a device, a FIFO or a socket is refused before anything is written;
// - a failure (kind CannotWrite) reads 'Cannot write "PATH": REASON' with the system's reason
//   ("No space left on device").
//
// Typical use by a writer:
//     OutputFile out(path);
//     if (Outcome opened = out.open(); !opened) return opened;
//     ... write into out.device() (unchecked writes are fine: an error sticks and commit() fails)
//     return out.commit();
// Not thread-affine: it may be created, written and committed on a worker thread.
class OutputFile
{
public:
    explicit OutputFile(const QString &path);
    ~OutputFile();   // an output not committed is discarded
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    Outcome open();
    // Open for writing between open() and commit(); writes are buffered. Once a write failed,
    // every later write fails too and commit() reports the first failure.
    QIODevice *device() const;
    Outcome commit();
    void discard();   // removes the temporary file; the old file stays as it was

    QString path() const { return m_path; }

private:
    struct Private;
    QString m_path;
    QString m_error;   // the first failure's text
    std::unique_ptr<Private> d;
};

// Several files (the pages of an HTML report) replaced together: each is written whole into a
// temporary folder beside its target, and commit() moves them into place only when all were
// written and synced to disk (one sync per folder, not one per file). When a move fails, the files already moved are put back as they were (old content,
// or no file where there was none) and commit() fails. Same path rules as OutputFile.
class OutputFileSet
{
public:
    explicit OutputFileSet(const QStringList &paths);
    ~OutputFileSet();   // a set not committed is discarded
    OutputFileSet(const OutputFileSet &) = delete;
    OutputFileSet &operator=(const OutputFileSet &) = delete;

    Outcome open();                                      // checks every path, makes the folder(s)
    Outcome write(int index, const QByteArray &bytes);   // the whole content of paths[index]
    // One more file, for a set whose names are not all known at open(): same checks; index
    // (may be null) is set to its place, after those given so far.
    Outcome add(const QString &path, int *index = nullptr);
    Outcome commit();
    void discard();

    // Tests only: the rename used to move files into place (OutputFile's too), to make one
    // move fail.
    using RenameFunction = int (*)(const char *from, const char *to);
    static void setRenameForTest(RenameFunction rename);

private:
    Outcome openFolderFor(int index);   // the temporary folder beside paths[index], once

    struct Private;
    QStringList m_paths;
    QString m_error;   // the first failure's text
    std::unique_ptr<Private> d;
};

// A report written as a first page (a file) and a folder of its own (the other pages, its web
// fonts), replaced together so that no two reports ever mix in them. The folder is written
// whole in a temporary folder beside it; commit() puts it in place with one rename (exchanged
// with the old folder, which is removed only then) and then the first page, both while it
// holds a lock on the folder they are in: of two writers of one report the last to commit
// stands, whole. A writer that finds the lock held longer than a few seconds fails with
// "another report is being written to …". Files of the folder are named by their file name
// alone; nothing else of the old folder stays. Same path rules as OutputFile for the first
// page; the folder's name must be free or a folder.
class OutputReportFolder
{
public:
    OutputReportFolder(const QString &firstPage, const QString &folder);
    ~OutputReportFolder();   // not committed: discarded
    OutputReportFolder(const OutputReportFolder &) = delete;
    OutputReportFolder &operator=(const OutputReportFolder &) = delete;

    Outcome open();
    // The whole first page.
    Outcome writeFirstPage(const QByteArray &bytes);
    // The whole content of one file of the folder (a plain file name, no folder part).
    Outcome write(const QString &fileName, const QByteArray &bytes);
    Outcome commit();
    void discard();

private:
    struct Private;
    QString m_firstPage;
    QString m_folder;
    QString m_error;
    std::unique_ptr<Private> d;
};

// Whether a path can take report output: a folder, a device, a FIFO or a socket (after
// following symbolic links) cannot, and the failure says which. For checks before any work.
Outcome checkOutputPath(const QString &path);

// Whether two output paths name the same file (after following symbolic links and ".." parts),
// whether or not it exists yet.
bool sameOutputFile(const QString &a, const QString &b);
