#pragma once

// Runs a python3 script (outside readers and writers of file formats) and
// gives its standard output; a failing script fails the test.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace testsupport {

inline QString RunPython(const QString& Script, const QStringList& Args = {})
{
    // The system's python3 has the Debian modules (openpyxl, docx, xlwt),
    // whatever other python3 comes first on the path.
    const QString program = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                               : QStringLiteral("python3");
    QProcess python;
    python.start(program, QStringList{QStringLiteral("-c"), Script} + Args);
    if (!python.waitForFinished(60000)) {
        ADD_FAILURE() << "python3 did not finish";
        return QString();
    }
    const QString err = QString::fromUtf8(python.readAllStandardError());
    EXPECT_EQ(python.exitCode(), 0) << err.toStdString();
    return QString::fromUtf8(python.readAllStandardOutput());
}

} // namespace testsupport
