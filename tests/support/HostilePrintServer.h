#pragma once

// A print server of our own that misbehaves in one way, on a Unix socket of a temporary
// folder: it serves every connection on a thread of its own until the client hangs up.
#include <QByteArray>
#include <QTemporaryDir>
#include <QtEndian>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <list>
#include <mutex>
#include <thread>

class HostilePrintServer
{
public:
    enum class Kind {
        Silent,     // takes connections (the kernel does), never reads or writes
        Garbage,    // answers bytes that are no HTTP, then says nothing more
        Dripping,   // a valid answer without end, one byte every 50 ms
        Flooding,   // a valid IPP header, then attributes without end, as fast as it can
        Closing,    // hangs up on every connection at once
    };

    explicit HostilePrintServer(Kind kind) : m_kind(kind)
    {
        m_path = QFile::encodeName(m_dir.filePath(QStringLiteral("hostile.sock")));
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, m_path.constData(), sizeof address.sun_path);
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_listener, 64);
        if (kind != Kind::Silent)
            m_acceptor = std::thread([this] { acceptAll(); });
    }

    ~HostilePrintServer()
    {
        m_stop = true;
        if (m_acceptor.joinable())
            m_acceptor.join();
        const std::lock_guard lock(m_mutex);
        for (std::thread &t : m_served)
            t.join();
        ::close(m_listener);
    }

    QString socketPath() const { return QFile::decodeName(m_path); }

    // A valid IPP answer's start: the HTTP header (chunked), the IPP header and the operation
    // attributes; what follows is one printer-name attribute after another.
    static QByteArray answerStart()
    {
        QByteArray ipp("\x02\x00\x00\x00\x00\x00\x00\x01\x01", 9);
        appendAttribute(ipp, 0x47, "attributes-charset", "utf-8");
        appendAttribute(ipp, 0x48, "attributes-natural-language", "en");
        ipp.append('\x04');
        return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nTransfer-Encoding: chunked\r\n\r\n"
            + chunk(ipp);
    }
    static QByteArray endlessPart(int n)
    {
        QByteArray ipp;
        for (int i = 0; i < 64; ++i)
            appendAttribute(ipp, 0x42, "printer-name", "Endless_" + QByteArray::number(n * 64 + i));
        return chunk(ipp);
    }

private:
    static QByteArray chunk(const QByteArray &data)
    {
        return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
    }
    static void appendAttribute(QByteArray &ipp, char tag, const QByteArray &name, const QByteArray &value)
    {
        const auto length = [&ipp](qsizetype n) {
            ipp.append(char(n >> 8));
            ipp.append(char(n & 0xff));
        };
        ipp.append(tag);
        length(name.size());
        ipp.append(name);
        length(value.size());
        ipp.append(value);
    }

    void acceptAll()
    {
        while (!m_stop) {
            pollfd p{m_listener, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            const std::lock_guard lock(m_mutex);
            m_served.emplace_back([this, client] { serve(client); });
        }
    }

    // Writes all of data unless the client hangs up or the server stops.
    bool sendAll(int client, const QByteArray &data)
    {
        qsizetype sent = 0;
        while (sent < data.size() && !m_stop) {
            pollfd p{client, POLLOUT, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            if (p.revents & (POLLERR | POLLHUP))
                return false;
            const ssize_t n = ::send(client, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
        }
        return !m_stop;
    }

    // Reads what the client sends (its request) until a pause, and notes whether it hung up.
    bool drain(int client, int waitMs)
    {
        char buffer[64 * 1024];
        pollfd p{client, POLLIN, 0};
        while (::poll(&p, 1, waitMs) > 0) {
            if (::recv(client, buffer, sizeof buffer, MSG_DONTWAIT) <= 0)
                return false;
            waitMs = 20;
        }
        return true;
    }

    void serve(int client)
    {
        const auto sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
        if (m_kind == Kind::Closing) {
            ::close(client);
            return;
        }
        drain(client, 500);
        switch (m_kind) {
        case Kind::Garbage:
            sendAll(client, QByteArrayLiteral("\x16\x03\x01 this is no answer at all \xff\xfe\r\n\r\n").repeated(100));
            while (!m_stop && drain(client, 50)) {}
            break;
        case Kind::Dripping: {
            QByteArray stream = answerStart();
            for (int n = 0; !m_stop; ++n) {
                stream += endlessPart(n);
                bool open = true;
                for (char c : stream) {
                    if (!(open = sendAll(client, QByteArray(1, c)) && drain(client, 0)))
                        break;
                    sleep(50);
                }
                if (!open)
                    break;
                stream.clear();
            }
            break;
        }
        case Kind::Flooding:
            if (!sendAll(client, answerStart()))
                break;
            for (int n = 0; sendAll(client, endlessPart(n)); ++n) {}
            break;
        default:
            break;
        }
        ::close(client);
    }

    Kind m_kind;
    QTemporaryDir m_dir{QStringLiteral("/tmp/typeshelf-hostile-XXXXXX")};
    QByteArray m_path;
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::list<std::thread> m_served;
};
