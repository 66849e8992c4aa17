#include "platform/office/OleAutomation.h"
#include "platform/office/package/ZipPackage.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QtEndian>

#include <gtest/gtest.h>

#include <functional>

#include <zip.h>

using namespace platform::office;

namespace {

// A package of one deflated part whose compressed bytes are partly overwritten.
QString DamagedPackage()
{
    const QString path = testsupport::TestFolder() + "/damaged.zip";
    QByteArray text;
    for (int i = 0; i < 2000; ++i)
        text += QByteArray::number(i * 7919) + ' ';
    WriteZip(path, {{QStringLiteral("word/document.xml"), text}});
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray zip = file.readAll();
    const int data = 30 + qFromLittleEndian<quint16>(zip.constData() + 26) + qFromLittleEndian<quint16>(zip.constData() + 28);
    for (int i = data + 40; i < data + 72; ++i)
        zip[i] = char(~zip[i]);
    file.seek(0);
    file.write(zip);
    return path;
}

} // namespace

// A part that inflates short or wrong fails as damaged, each time it is read;
// under the sanitizer build a part left open at the failure shows as a leak.
TEST(ZipPackage, ADamagedPartFailsEveryTimeAndIsClosed)
{
    ZipReader reader(DamagedPackage());
    for (int i = 0; i < 2; ++i) {
        try {
            reader.Read(QStringLiteral("word/document.xml"));
            ADD_FAILURE() << "a damaged part was read";
        } catch (const EOleError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("part word/document.xml is damaged"))) << e.Message().toStdString();
        }
    }
}

// A package the program wrote whole tells so while every part is what it
// wrote: an edit by the program's own export keeps it so; a part changed
// by another program (the package's comment kept, as zip tools keep it),
// or a package written without the mark, is the user's.
TEST(ZipPackage, APackageIsTheProgramsOwnOnlyWhileEveryPartIsWhatItWrote)
{
    const QString path = testsupport::TestFolder() + "/own.zip";
    const ZipParts parts = {{QStringLiteral("a.xml"), "<a/>"}, {QStringLiteral("b.xml"), "<b/>"}};
    const struct {
        const char* what;
        std::function<void()> after;
        bool own;
    } cases[] = {
        {"as written", [] {}, true},
        {"edited by the program", [&] { EditZip(path, path, {{"b.xml", "<b>x</b>"}, {"c.xml", "<c/>"}, {"a.xml", QByteArray()}}); }, true},
        {"a part changed by another program",
         [&] {
             int error = 0;
             zip_t* archive = zip_open(QFile::encodeName(path).constData(), 0, &error);
             ASSERT_NE(archive, nullptr);
             static const char hand[] = "<b>von Hand</b>";
             zip_source_t* source = zip_source_buffer(archive, hand, sizeof hand - 1, 0);
             ASSERT_EQ(zip_file_replace(archive, zip_uint64_t(zip_name_locate(archive, "b.xml", 0)), source, 0), 0);
             ASSERT_EQ(zip_close(archive), 0);
         },
         false},
        {"written without the mark", [&] { WriteZip(path, parts); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteZip(path, parts, nullptr, true);
        c.after();
        EXPECT_EQ(IsUnchangedOwnWriting(ZipReader(path)), c.own);
    }
}

// A package that holds two parts of one name (in any letter case) is
// damaged: reading it and editing it say so, and the edit leaves the file
// byte for byte with no temporary file beside it.
TEST(ZipPackage, APackageHoldingTwoPartsOfOneNameIsRefusedAsDamaged)
{
    const QString folder = testsupport::TestFolder() + "/twice";
    const QString path = folder + "/Brief.docx";
    const struct {
        const char* what;
        const char* second;
        const char* named;
    } cases[] = {
        {"the same name", "word/document.xml", ""},
        {"another letter case", "word/Document.xml", " (word/Document.xml)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir().mkpath(folder);
        WriteZip(path, {{QStringLiteral("word/document.xml"), "<a/>"}, {QStringLiteral("word/zzzzzzzz.xml"), "<b/>"}});
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // the second part's name, of the same length, written over in its
        // local header and in the central directory
        const QByteArray bytes = file.readAll().replace("word/zzzzzzzz.xml", c.second);
        file.close();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        const QString damaged =
            QDir::toNativeSeparators(path) + QStringLiteral(": the file is damaged: it holds two parts of one name") + c.named;
        for (const auto& act : std::initializer_list<std::function<void()>>{
                 [&] { ZipReader{path}; }, [&] { EditZip(path, path, {{QStringLiteral("word/document.xml"), "<c/>"}}); }}) {
            try {
                act();
                ADD_FAILURE() << "a damaged package was taken";
            } catch (const EOleError& e) {
                EXPECT_EQ(e.Message().toStdString(), damaged.toStdString());
            }
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Brief.docx"});
        QDir(folder).removeRecursively();
    }
}
