#pragma once

// A phone that streams call records without pause: a blocking loopback
// socket written from a thread of its own, so that it keeps sending while
// the console's thread is busy and is held back only by TCP.

#include <QByteArray>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace quorvel::test {

// `count` records of the day 2019-10-08, 95 s each, about 1 KB apiece.
inline QByteArray callRecords(int count)
{
    QByteArray one("\xBA\xF4\xB3\xF6"); // 呼出
    one += QByteArray(1000, 'x') + "13800138000,2019-10-08,95\r\n";
    return one.repeated(count);
}

class FloodingPeer {
public:
    // Connects at once; the flood starts with start().
    explicit FloodingPeer(quint16 port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(port);
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FloodingPeer()
    {
        m_stop = true;
        // A writer blocked in send() while the console holds reading back
        // (a test that failed mid-flood) wakes up to an error and ends.
        if (m_fd >= 0)
            ::shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FloodingPeer(const FloodingPeer&) = delete;
    FloodingPeer& operator=(const FloodingPeer&) = delete;

    bool connected() const { return m_fd >= 0; }

    // Writes `block` `times` times, as fast as the console lets it, then
    // waits for the last message (sendLast) and sends it.
    void start(QByteArray block, int times)
    {
        m_thread = std::thread([this, block = std::move(block), times] {
            for (int i = 0; i < times && !m_stop; ++i)
                if (!writeAll(block))
                    return;
            m_flooded = true;
            // Bounded: a test that never asks gives up after a minute.
            for (int i = 0; i < 60000 && !m_lastReady && !m_stop; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (m_lastReady)
                writeAll(m_last);
        });
    }
    // Every block of the flood is written (the kernel may still hold some).
    bool flooded() const { return m_flooded; }
    // From the console's thread: the message that follows the flood.
    void sendLast(const QByteArray& last)
    {
        m_last = last;
        m_lastReady = true;
    }

private:
    bool writeAll(const QByteArray& bytes)
    {
        const char* p = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::send(m_fd, p, size_t(left), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            p += n;
            left -= n;
        }
        return true;
    }

    int m_fd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_lastReady{false};
    std::atomic<bool> m_flooded{false};
    QByteArray m_last;
};

} // namespace quorvel::test
