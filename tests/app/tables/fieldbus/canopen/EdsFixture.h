#pragma once

// An EDS export in a project folder of the test's own, at a fixed clock,
// with the written file read back by section and by python3's configparser.

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/fieldbus/canopen/UEds.h"
#include "platform/core/runtime/Clock.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempExeFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>

#include <gtest/gtest.h>

namespace edstest {

inline QString PdoRow(const QString& cobId, const QString& dimension)
{
    return QStringLiteral("<row COB-ID=\"%1\" Dimension=\"%2\" Address_B1=\"0\" TimeOut=\"0\" Mnemonic=\"\"/>")
        .arg(cobId, dimension);
}

inline QString ServerRow(const QString& index, const QString& sub, const QString& nbyte)
{
    return QStringLiteral("<row Index=\"%1\" SubIndex=\"%2\" NByte=\"%3\" Address_B1=\"0\" Address_B2=\"1\" "
                          "Address_B3=\"2\" Address_B4=\"3\" Mnemonic=\"\"/>")
        .arg(index, sub, nbyte);
}

// A two-section table file from its rows.
inline QString TableXml(const QString& root, const QString& first, const QStringList& firstRows,
                        const QString& second, const QStringList& secondRows)
{
    return QStringLiteral("<%1><%2>%3</%2><%4>%5</%4></%1><!--SW_VERSION = 1.000-->")
        .arg(root, first, firstRows.join(QString()), second, secondRows.join(QString()));
}

inline QString PdoXml(const QStringList& receive, const QStringList& transmit = {})
{
    return TableXml("PDO_CANopen", "Receive_PDO", receive, "Transmit_PDO", transmit);
}

inline QString ServerXml(const QStringList& read, const QStringList& write = {})
{
    return TableXml("SDO_Server_CANopen", "SDO_Read", read, "SDO_Write", write);
}

class EdsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Load_Default_Texts();
        Path_Project = testsupport::TestFolder() + "/PROJECTS/Plant";
        QDir().mkpath(Path_Project);
        File_PDO_CANopen = Path_Project + "/PDO_CANopen.xml";
        File_SDO_Server_CANopen = Path_Project + "/SDO_Server_CANopen.xml";
        target = Path_Project + "/gateway.eds";
        SetClock(QDateTime(QDate(2025, 3, 7), QTime(15, 7, 42)));
    }
    void TearDown() override { platform::ResetClock(); }

    static void SetClock(const QDateTime& time)
    {
        platform::SetNowForTesting([time] { return time; });
    }
    static void Put(const QString& path, const QString& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    // Exports into `target`; the file's lines (CR LF split) on success.
    QStringList Export()
    {
        QString error;
        EXPECT_TRUE(Write_EDS_File(target, error)) << error.toStdString();
        const QByteArray bytes = testsupport::ReadFileBytes(target);
        EXPECT_FALSE(bytes.contains("\n") && bytes.count("\r\n") != bytes.count("\n")) << "a line end is no CR LF";
        return QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    }
    // The key lines of every section, by name, from the written file.
    static QMap<QString, QStringList> Sections(const QStringList& lines)
    {
        QMap<QString, QStringList> sections;
        QString current;
        for (const QString& line : lines) {
            if (line.startsWith('[')) {
                current = line.mid(1, line.size() - 2);
                EXPECT_FALSE(sections.contains(current)) << "twice: " << current.toStdString();
                sections[current];
            } else if (!line.isEmpty()) {
                sections[current] << line;
            }
        }
        return sections;
    }

    // The section names configparser read, in order; fails the test with
    // the reader's reason when the file does not hold together.
    QStringList OutsideReader() const
    {
        QProcess python;
        python.start(QStringLiteral("python3"), {QStringLiteral(EDS_CHECK_SCRIPT), target});
        if (!python.waitForFinished(60000)) {
            ADD_FAILURE() << "python3 did not run";
            return {};
        }
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    QString target;
};

} // namespace edstest
