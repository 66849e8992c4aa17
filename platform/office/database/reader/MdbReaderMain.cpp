// configurator-mdb-reader FILE QUERY
//
// Runs one query on an Access database and writes the answer of
// MdbAnswerFormat.h on standard output. The program starts it beside its own executable for every
// database query, so that a damaged file can at worst end this process: its
// memory, processor time and core dumps are limited here before any file is
// read, and the program limits its running time.

#include "platform/office/database/reader/MdbQuery.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define MDB_READER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MDB_READER_ADDRESS_SANITIZER 1
#endif
#endif

constexpr rlim_t MemoryLimit = rlim_t(1) << 30;
constexpr rlim_t ProcessorSeconds = 30;

void limitResources()
{
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const rlimit processor{ProcessorSeconds, ProcessorSeconds};
    setrlimit(RLIMIT_CPU, &processor);
#ifndef MDB_READER_ADDRESS_SANITIZER
    // The address sanitizer reserves far more address space than it uses; its
    // own limit on resident memory stands in (below).
    const rlimit memory{MemoryLimit, MemoryLimit};
    setrlimit(RLIMIT_AS, &memory);
#endif
}

// libmdb prints its warnings on the standard streams: they are read line by
// line here, and a line that reports damage is remembered.
struct MessageLines {
    std::string pending;
    bool damage = false;

    void judge(std::string_view Line) { damage = damage || platform::office::MdbMessageTellsDamage(Line); }
};

ssize_t writeMessages(void* Cookie, const char* Bytes, size_t Size)
{
    auto& lines = *static_cast<MessageLines*>(Cookie);
    lines.pending.append(Bytes, Size);
    size_t start = 0;
    for (size_t end; (end = lines.pending.find('\n', start)) != std::string::npos; start = end + 1)
        lines.judge(std::string_view(lines.pending).substr(start, end - start));
    lines.pending.erase(0, start);
    // a line without end is judged in pieces, so that it cannot grow without bound
    if (lines.pending.size() > 4096) {
        lines.judge(lines.pending);
        lines.pending.clear();
    }
    return ssize_t(Size);
}

bool writeAll(int Fd, const std::string& Bytes)
{
    for (size_t at = 0; at < Bytes.size();) {
        const ssize_t written = ::write(Fd, Bytes.data() + at, Bytes.size() - at);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += size_t(written);
    }
    return true;
}

} // namespace

#ifdef MDB_READER_ADDRESS_SANITIZER
extern "C" const char* __asan_default_options() { return "hard_rss_limit_mb=1024"; }
#endif

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: configurator-mdb-reader FILE QUERY\n", stderr);
        return 2;
    }
    limitResources();
    // The answer keeps the standard output's pipe; libmdb's prints go to the message reader.
    const int answer = ::dup(STDOUT_FILENO);
    const int nothing = ::open("/dev/null", O_WRONLY);
    if (answer < 0 || nothing < 0 || ::dup2(nothing, STDOUT_FILENO) < 0)
        return 1;
    static MessageLines lines;
    FILE* messages = ::fopencookie(&lines, "w", cookie_io_functions_t{nullptr, writeMessages, nullptr, nullptr});
    if (!messages)
        return 1;
    stdout = messages;
    stderr = messages;
    const auto damageReported = [messages] {
        std::fflush(messages);
        return lines.damage;
    };
    const bool written = writeAll(answer, platform::office::ReadMdbDatabase(argv[1], argv[2], damageReported));
    // Nothing of libmdb's state needs to be ended: the process ends here.
    ::_exit(written ? 0 : 1);
}
