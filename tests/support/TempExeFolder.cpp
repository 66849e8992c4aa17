/*
 * Gives each running test a temporary folder that the platform code takes for the executable's
 * folder. A listener on the test framework fills one shared holder when a test starts and empties
 * it when the test ends, so it must be installed before the tests run. The helpers build their
 * paths from that holder; when a file cannot be made they fail the test but still return the path.
 */
#include "tests/support/TempExeFolder.h"

#include "platform/core/files/ExeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

namespace testsupport {

namespace {

std::unique_ptr<QTemporaryDir>& currentDir()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

// Gives each test its own empty folder as the executable's folder and removes
// it afterwards.
class TempExeFolderListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        currentDir() = std::make_unique<QTemporaryDir>();
        platform::SetExeFolder(currentDir()->path());
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        // Comes before the removal, so the platform code is not left pointing at a deleted folder.
        platform::ResetExeFolder();
        currentDir().reset();
    }
};

} // namespace

void InstallTempExeFolderListener()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new TempExeFolderListener);
}

QString TestFolder()
{
    return currentDir() ? currentDir()->path() : QString();
}

QString WriteTestFile(const QString& relativePath, const QByteArray& content)
{
    const QString path = QDir(TestFolder()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write test file " << path.toStdString();
    file.write(content);
    return path;
}

QString WriteLargeTestFile(const QString& relativePath, const QByteArray& content, qint64 size)
{
    // The file is closed by the time this returns, so the content is written out before the
    // resize.
    const QString path = WriteTestFile(relativePath, content);
    if (!QFile::resize(path, size))
        ADD_FAILURE() << "cannot lengthen test file " << path.toStdString();
    return path;
}

QString MakeTestPipe(const QString& relativePath)
{
    const QString path = QDir(TestFolder()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
        ADD_FAILURE() << "cannot make pipe " << path.toStdString();
    return path;
}

} // namespace testsupport
