/*
 * Keeps a fixed table of temporary paths and deletes them from a signal handler when the process
 * is interrupted. The first add() installs the handlers; each add() then claims a slot, fills it
 * and publishes it through the slot's atomic state, which is all the handler and the registering
 * threads synchronise on. After deleting, the handler passes the signal on to whatever disposition
 * was in place before.
 */
#include "TempRegistry.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Fixed storage: the handler must not touch the heap. A slot is free (0), being filled (1) or
// holds a path (2); the handler reads only slots in state 2.
constexpr int slotCount = 64;
// Includes the terminating zero, so the longest path accepted has 4095 bytes.
constexpr int pathMax = 4096;

struct Slot
{
    std::atomic<int> state{0};
    bool folder = false;
    char path[pathMax] = {};
};

Slot registrySlots[slotCount];

constexpr int handledSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Indexed like handledSignals; each entry is filled before our handler is installed for that
// signal, because the handler reads it.
struct sigaction previous[sizeof handledSignals / sizeof handledSignals[0]];

// Every file directly inside the folder, then the folder. Reads entries with the raw system
// call: readdir() may allocate.
void removeFolder(const char *path)
{
    const int dir = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        alignas(8) char buffer[4096];
        for (;;) {
            const long read = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer);
            // Zero is the end of the folder, a negative value an error; either way the rmdir below
            // is still tried.
            if (read <= 0)
                break;
            for (long offset = 0; offset < read;) {
                struct Entry
                {
                    // Matches the kernel's linux_dirent64 record. The name runs on past name[1] to
                    // its terminating zero, so the step to the next record must be reclen, not
                    // sizeof(Entry).
                    unsigned long long ino;
                    long long off;
                    unsigned short reclen;
                    unsigned char type;
                    char name[1];
                };
                const auto *entry = reinterpret_cast<const Entry *>(buffer + offset);
                const char *name = entry->name;
                // With flags 0 unlinkat removes no directories, so a subfolder stays and makes the
                // final rmdir fail.
                if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
                    ::unlinkat(dir, name, 0);
                offset += entry->reclen;
            }
        }
        ::close(dir);
    }
    ::rmdir(path);
}

void removeRegistered()
{
    for (Slot &slot : registrySlots) {
        // The acquire pairs with the release store in add(): seeing 2 means that path and folder
        // are completely written.
        if (slot.state.load(std::memory_order_acquire) != 2)
            continue;
        if (slot.folder)
            removeFolder(slot.path);
        else
            ::unlink(slot.path);
    }
}

void onSignal(int signal, siginfo_t *info, void *context)
{
    // The interrupted code may be about to read errno, which the calls below can change.
    const int savedErrno = errno;
    removeRegistered();
    for (size_t i = 0; i < sizeof handledSignals / sizeof handledSignals[0]; ++i) {
        if (handledSignals[i] != signal)
            continue;
        const struct sigaction &before = previous[i];
        // The signal is blocked while its own handler runs, so the raised one stays pending and
        // ends the process once this handler returns.
        if (before.sa_handler == SIG_DFL) {
            // Take the default course: the process ends by this signal, as it would have.
            ::signal(signal, SIG_DFL);
            ::raise(signal);
        } else if ((before.sa_flags & SA_SIGINFO) != 0) {
            before.sa_sigaction(signal, info, context);
        } else if (before.sa_handler != SIG_IGN) {
            before.sa_handler(signal);
        }
    }
    errno = savedErrno;
}

void installHandlers()
{
    for (size_t i = 0; i < sizeof handledSignals / sizeof handledSignals[0]; ++i) {
        struct sigaction current = {};
        ::sigaction(handledSignals[i], nullptr, &current);
        previous[i] = current;
        // An ignored signal stays ignored; someone else's handler is called after ours.
        if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN)
            continue;
        struct sigaction ours = {};
        ours.sa_sigaction = onSignal;
        sigemptyset(&ours.sa_mask);
        ours.sa_flags = SA_RESTART | SA_SIGINFO;
        ::sigaction(handledSignals[i], &ours, nullptr);
    }
}

} // namespace

int TempRegistry::add(const QByteArray &path, bool folder)
{
    static std::once_flag installed;
    std::call_once(installed, installHandlers);
    if (path.isEmpty() || path.size() >= pathMax)
        return -1;
    for (int i = 0; i < slotCount; ++i) {
        int expected = 0;
        // Only one thread can move a slot from 0 to 1, so the winner fills it alone while the
        // handler still skips it.
        if (!registrySlots[i].state.compare_exchange_strong(expected, 1, std::memory_order_acq_rel))
            continue;
        std::memcpy(registrySlots[i].path, path.constData(), size_t(path.size()));
        registrySlots[i].path[path.size()] = '\0';
        registrySlots[i].folder = folder;
        registrySlots[i].state.store(2, std::memory_order_release);
        return i;
    }
    return -1;
}

void TempRegistry::release(int handle)
{
    if (handle >= 0 && handle < slotCount)
        registrySlots[handle].state.store(0, std::memory_order_release);
}

void TempRegistry::removeAllForTest()
{
    removeRegistered();
}
