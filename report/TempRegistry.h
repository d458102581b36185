#pragma once

#include <QByteArray>

// Temporary files and folders that must not outlive an interrupted run. Paths registered here
// are removed when the process gets SIGINT, SIGTERM or SIGHUP; the signal then takes its
// previous course (the default action ends the process). The handler only makes
// async-signal-safe calls (unlink, getdents64, unlinkat, rmdir), and registering never
// allocates inside the handler's reach, so registration is safe from any thread.
namespace TempRegistry {

// Registers a file (folder false) or a folder whose files are removed with it (folder true,
// one level deep). Returns a handle for release(), or -1 when every slot is taken or the path
// is too long (the path then is only removed by its owner).
int add(const QByteArray &path, bool folder);

// Forgets a handle from add() (after the owner moved or removed the path). -1 is ignored.
void release(int handle);

// Removes what is registered now, as the signal handler does (for tests).
void removeAllForTest();

} // namespace TempRegistry
