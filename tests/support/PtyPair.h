#pragma once

// A pseudo-terminal pair for serial tests: the code under test opens the
// slave by its path, the test plays the device on the master. The slave
// stays open here too, so the master never sees the line hang up.

#include <QByteArray>
#include <QString>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace testsupport {

class PtyPair {
public:
    PtyPair()
    {
        // Not openpty: its header brings the C library's termios, which
        // tests of the terminal settings cannot have beside the kernel's.
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            return;
        char name[256] = {};
        if (ptsname_r(master_, name, sizeof name) != 0)
            return;
        slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        path_ = QString::fromLocal8Bit(name);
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

    bool Ok() const { return master_ >= 0 && slave_ >= 0; }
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
