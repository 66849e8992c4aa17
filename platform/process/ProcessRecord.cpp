/*
 * Tells whether the process noted in a file is still the one running. RunningProcess reads an
 * identity from /proc, ProcessRecordText and ParseProcessRecord turn one into text and back, and
 * RecordedProcessRunning compares the recorded identity with the current one. A stat file or
 * record that is missing or malformed gives no identity, and the comparison then answers false.
 */
#include "platform/process/ProcessRecord.h"

#include <QFile>
#include <QList>
#include <QSaveFile>

#include <limits>

namespace platform {

namespace {

// The machine's start; a process recorded before a restart of the machine
// no longer runs, whatever now runs under its id and start.
QString BootId()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Trimming removes the line end, which would otherwise break the one-line "boot=" entry.
    return QString::fromLatin1(file.readAll()).trimmed();
}

// The fields of /proc/PID/stat after the command name, which is written in
// parentheses and may itself hold blanks and parentheses.
QList<QByteArray> StatFieldsAfterName(const QByteArray& stat)
{
    // The last parenthesis ends the name, as the later fields hold none: "42 (a) b) S 1" leaves "S
    // 1".
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    return stat.mid(close + 1).simplified().split(' ');
}

// A decimal number written plainly: digits only, no sign or blank.
std::optional<quint64> ReadNumber(const QByteArray& text)
{
    // The largest quint64, 18446744073709551615, has 20 digits. A larger number of 20 digits
    // passes here and fails in toULongLong.
    if (text.isEmpty() || text.size() > 20)
        return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    bool ok = false;
    const quint64 value = text.toULongLong(&ok, 10);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

} // namespace

std::optional<ProcessIdentity> RunningProcess(qint64 pid)
{
    if (pid <= 0)
        return std::nullopt;
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> fields = StatFieldsAfterName(file.readAll());
    // The state comes first, the start time twentieth.
    constexpr int State = 0;
    // The start time is field 22 of the whole line; without the id and the name, and counted from
    // 0, that is 19.
    constexpr int Start = 19;
    if (fields.size() <= Start)
        return std::nullopt;
    const QByteArray& state = fields[State];
    // Z is an ended process not yet reaped, X and x a dead one.
    if (state == "Z" || state == "X" || state == "x")
        return std::nullopt;
    const std::optional<quint64> start = ReadNumber(fields[Start]);
    if (!start)
        return std::nullopt;
    return ProcessIdentity{pid, *start, BootId()};
}

QByteArray ProcessRecordText(const ProcessIdentity& process)
{
    return "pid=" + QByteArray::number(process.pid) + "\nstart=" + QByteArray::number(process.startTicks)
        + "\nboot=" + process.bootId.toLatin1() + "\n";
}

std::optional<ProcessIdentity> ParseProcessRecord(const QByteArray& text)
{
    if (text.size() > 4096)
        return std::nullopt;
    std::optional<quint64> pid, start;
    std::optional<QString> boot;
    for (const QByteArray& line : text.split('\n')) {
        // The closing line end of a record leaves an empty last piece.
        if (line.isEmpty())
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            return std::nullopt;
        const QByteArray name = line.left(equals);
        const QByteArray value = line.mid(equals + 1);
        // Each name counts once: a second "pid=" fails the !pid test and falls through to the
        // refusal, like an unknown name.
        if (name == "pid" && !pid)
            pid = ReadNumber(value);
        else if (name == "start" && !start)
            start = ReadNumber(value);
        else if (name == "boot" && !boot)
            boot = QString::fromLatin1(value);
        else
            return std::nullopt;
        // Refused at once, because an unread number leaves the slot empty and a later line of the
        // same name could fill it: "pid=x" followed by "pid=5".
        if ((name == "pid" && !pid) || (name == "start" && !start))
            return std::nullopt;
    }
    // The range is checked before the cast to qint64, where a larger id would turn negative. A
    // "boot=" line has to be present but may be empty.
    if (!pid || !start || !boot || *pid == 0 || *pid > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return ProcessIdentity{qint64(*pid), *start, *boot};
}

bool WriteProcessRecord(const QString& path, const ProcessIdentity& process, QString* error)
{
    QSaveFile file(path);
    // When opening or writing fails, commit() is not reached and the old record stays.
    if (file.open(QIODevice::WriteOnly) && file.write(ProcessRecordText(process)) >= 0 && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool RecordedProcessRunning(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // One byte more than the parser accepts, so an oversized file is refused instead of being cut
    // to a valid-looking start.
    const std::optional<ProcessIdentity> recorded = ParseProcessRecord(file.read(4097));
    if (!recorded)
        return false;
    const std::optional<ProcessIdentity> running = RunningProcess(recorded->pid);
    // Id, start and boot id all have to match: id 500 recorded with start 1000 does not match id
    // 500 with start 9000.
    return running && *running == *recorded;
}

} // namespace platform
