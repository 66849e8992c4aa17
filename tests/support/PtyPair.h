#pragma once

// A pseudo-terminal pair for serial tests: the code under test opens the
// slave by its path, the test plays the device on the master. The slave
// stays open here too, so the master never sees the line hang up.

#include <QByteArray>
#include <QString>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

class PtyPair {
public:
    PtyPair()
    {
        char name[256] = {};
        if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) {
            path_ = QString::fromLocal8Bit(name);
            fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        }
    }
    ~PtyPair()
    {
        if (master_ >= 0)
            ::close(master_);
        if (slave_ >= 0)
            ::close(slave_);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool Ok() const { return master_ >= 0; }
    QString SlavePath() const { return path_; }
    int Master() const { return master_; }

    void WriteMaster(const QByteArray& bytes) const
    {
        (void)!::write(master_, bytes.constData(), size_t(bytes.size()));
    }

    // What reached the master within ms, gathering until `count` bytes came.
    QByteArray ReadMaster(int count, int ms = 2000) const
    {
        QByteArray out;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (out.size() < count && std::chrono::steady_clock::now() < end) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 10) > 0) {
                char buffer[512];
                const ssize_t n = ::read(master_, buffer, sizeof buffer);
                if (n > 0)
                    out.append(buffer, int(n));
            }
        }
        return out;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    QString path_;
};

} // namespace testsupport
