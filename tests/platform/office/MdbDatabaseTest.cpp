#include "platform/office/MdbDatabase.h"
#include "tests/platform/office/OfficeTestBytes.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>

#include <gtest/gtest.h>

using namespace platform::office;

namespace {

const QString DatabaseFixture = QStringLiteral(CONFIGURATOR_FIXTURES "/office/DateTestDatabase.mdb");

using officetest::le16;
using officetest::le32;

QByteArray propertyRecord(int Kind, const QByteArray& Contents) { return le32(int(Contents.size()) + 6) + le16(Kind) + Contents; }

// One name, "KeepLocal", and one object with the text value "T" for it.
QByteArray namesRecord() { return propertyRecord(0x80, le16(18) + QByteArray("K\0e\0e\0p\0L\0o\0c\0a\0l\0", 18)); }

QByteArray valueRecord(int Length, int NameIndex) { return le16(Length) + "\x01\x0a" + le16(NameIndex) + le16(2) + QByteArray("T\0", 2); }

QByteArray valuesRecord(const QByteArray& Values) { return propertyRecord(0, le16(6) + le16(0) + le16(0) + Values); }

} // namespace

TEST(MdbDatabase, PropertyBlocksThatLibmdbCannotWalkAreRefused)
{
    const struct {
        const char* what;
        QByteArray block;
        bool sound;
    } cases[] = {
        {"a sound block", "MR2" + QByteArray(1, '\0') + namesRecord() + valuesRecord(valueRecord(10, 0)), true},
        {"a value record of length 0", "KKD" + QByteArray(1, '\0') + namesRecord() + valuesRecord(valueRecord(0, 0)), false},
        {"a value naming no known name ends the walk", "MR2" + QByteArray(1, '\0') + namesRecord() + valuesRecord(valueRecord(0, 1)),
         true},
        {"a record of length 0", "MR2" + QByteArray(1, '\0') + le32(0) + le16(0x80), false},
        {"a record longer than the block", "MR2" + QByteArray(1, '\0') + le32(400) + le16(0x80) + le16(0), false},
        {"a name longer than its record", "MR2" + QByteArray(1, '\0') + propertyRecord(0x80, le16(40) + "Ke"), false},
        {"a value head cut short", "MR2" + QByteArray(1, '\0') + namesRecord() + valuesRecord(valueRecord(10, 0).left(5)), false},
        {"a block of another kind is not walked", QByteArray("XYZ\0", 4) + le32(0), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MdbPropertiesAreSound(c.block), c.sound) << c.what;
}

// libmdbsql's state is made before the file is opened: a file that is no
// database must leave none of it behind (the sanitizer build's leak check).
TEST(MdbDatabase, AFileThatIsNoDatabaseIsRefusedAndLeavesNothingBehind)
{
    const QString text = testsupport::WriteTestFile(QStringLiteral("text.mdb"), QByteArray("not a database\n").repeated(300));
    for (const QString& path : {text, testsupport::TestFilePath(QStringLiteral("missing.mdb"))}) {
        try {
            CheckMdbDatabase(path);
            ADD_FAILURE() << "refused no file";
        } catch (const EOleError& e) {
            EXPECT_TRUE(e.Message().startsWith(QDir::toNativeSeparators(path))) << e.Message().toStdString();
        }
    }
}

// The fixture's catalog holds the property block of a table whose only value
// record is made to step in place: libmdb would walk it forever.
TEST(MdbDatabase, DamagedCatalogPropertiesEndTheQueryQuickly)
{
    QFile fixture(DatabaseFixture);
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QByteArray bytes = fixture.readAll();
    const QByteArray sound = "MR2" + QByteArray(1, '\0') + namesRecord() + valuesRecord(valueRecord(10, 0));
    const qsizetype block = bytes.indexOf(sound);
    ASSERT_GE(block, 0);
    EXPECT_EQ(RunMdbQuery(DatabaseFixture, QStringLiteral("SELECT * FROM DateTest")).Names.size(), 6);

    bytes.replace(block, sound.size(), "MR2" + QByteArray(1, '\0') + namesRecord() + valuesRecord(valueRecord(0, 0)));
    const QString damaged = testsupport::WriteTestFile(QStringLiteral("damaged.mdb"), bytes);
    QElapsedTimer timer;
    timer.start();
    try {
        (void)RunMdbQuery(damaged, QStringLiteral("SELECT * FROM DateTest"));
        ADD_FAILURE() << "a damaged catalog was read";
    } catch (const EOleError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("the database's catalog is damaged"))) << e.Message().toStdString();
    }
    EXPECT_LT(timer.elapsed(), 5000);
}
