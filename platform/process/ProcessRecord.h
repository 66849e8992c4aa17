#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// A process as the system knows it: its id, the moment it started (clock
// ticks since the machine started) and the machine's start (its boot id). A
// process id is reused once its process ended; the start tells a later
// process under the same id from the one recorded.
struct ProcessIdentity {
    qint64 pid = 0;
    quint64 startTicks = 0;
    QString bootId;
    bool operator==(const ProcessIdentity&) const = default;
};

// The identity of the running process `pid`; none when no such process runs
// (an ended process that nobody has reaped yet counts as ended).
std::optional<ProcessIdentity> RunningProcess(qint64 pid);

// The record of a process kept in a file, so that a later run of this
// program knows it: "pid=", "start=" and "boot=" lines.
QByteArray ProcessRecordText(const ProcessIdentity& process);
// The identity a record holds; none for a text that is not a whole record.
std::optional<ProcessIdentity> ParseProcessRecord(const QByteArray& text);

// Writes the record whole (a temporary file renamed over the old one); false
// with the reason when it cannot be written.
bool WriteProcessRecord(const QString& path, const ProcessIdentity& process, QString* error = nullptr);
// True while the process the file records still runs: the same process, not
// another that took its id since. A missing, damaged or stale record answers
// false.
bool RecordedProcessRunning(const QString& path);

} // namespace platform
