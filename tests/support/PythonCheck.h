#pragma once

// Runs a python3 script (outside readers and writers of file formats) and
// gives its standard output; a failing script fails the test.
//
// Each script runs in a process of its own, as `python3 -c SCRIPT ARGS...`
// would run it: with the caller's environment and working folder, its own
// standard output and error, its exit status. The processes are forked by one
// python3 per test program that has loaded the office modules once
// (PythonForkServer.cpp), since loading them takes longer than most scripts
// run.

#include <QString>
#include <QStringList>

namespace testsupport {

QString RunPython(const QString& Script, const QStringList& Args = {});

} // namespace testsupport
