#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

enum class ProgramOutcome {
    Finished,      // ended on its own; the exit code is valid
    FailedToStart, // missing, not executable, or the working folder is missing
    TimedOut,      // still running when the limit passed; it is left running
    Crashed,       // ended by a signal
    LeftRunning,   // the caller stopped waiting (stopWaiting); it is left running
};

struct ProgramResult {
    ProgramOutcome outcome = ProgramOutcome::FailedToStart;
    int exitCode = 0;
    QString error; // why it did not start or how it ended abnormally
};

struct ProgramOptions {
    // The folder the program starts in; empty keeps the current folder.
    QString workingDirectory;
    // Longest wait in milliseconds; below 0 waits for the end however long.
    int timeoutMs = -1;
    // Called at every short pause of the wait, after pending events (other
    // than user input) have been served, so that windows keep painting.
    std::function<void()> onWait;
    // Serves user input at every pause as well, so that the windows answer
    // clicks and keys when they are made (a disabled button ignores them)
    // instead of holding them until the program ends.
    bool serveUserInput = false;
    // Asked at every pause: true stops the wait and leaves the program
    // running on its own, as the time limit does.
    std::function<bool()> stopWaiting;
    // A file in which the started program is recorded (its process id and
    // its start) while it runs, so that a later run of this program knows it
    // (RecordedProcessRunning): written once it started, removed when its
    // end is seen. Empty records nothing.
    QString recordFile;
};

// Starts the program directly, without a shell: each argument reaches it as
// one argument, exactly as given. Waits for its end in pauses of about 10 ms
// on the calling thread. The program inherits the environment and writes to
// this program's standard output and error; its standard input is empty.
ProgramResult RunProgram(const QString& program, const QStringList& arguments,
                         const ProgramOptions& options = {});

// True while a program that RunProgram started from this path and stopped
// waiting for (its limit passed, or its caller stopped waiting) still runs.
bool ProgramStillRunning(const QString& program);

// Tests: what a new run of the program knows of the programs an earlier run
// left running, which is nothing; they run on and end on their own.
void ForgetLeftProgramsForTesting();

} // namespace platform
