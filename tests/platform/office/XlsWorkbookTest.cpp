/*
 * Feeds workbooks to the .xls reader and compares what comes out as maps from cell address to
 * text. Some workbooks are fixture files read by ReadWorkbook; the others are BIFF streams put
 * together record by record in memory and given to ReadBiffWorkbook, so a test can set or spoil a
 * single field. The byte helpers build on each other up to oneSheetBook, which makes the smallest
 * workbook that holds a sheet. Tests that expect dates fix the locale first, and it must stay in
 * force until the texts have been made.
 */
#include "platform/core/locale/FormatSettings.h"
#include "platform/office/workbook/formulas/CellAddress.h"
#include "platform/office/OleAutomation.h"
#include "platform/office/workbook/Workbook.h"
#include "tests/platform/office/OfficeTestBytes.h"
#include "tests/support/TempExeFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>

using namespace platform::office;

namespace {

const QString fixtures = QStringLiteral(CONFIGURATOR_FIXTURES "/office/");

// The slash in the date pattern stands for the date separator, here a hyphen, which is why the
// tests expect 2021-01-01 and not 2021/01/01.
TFormatSettings isoDates() { return {u'.', u',', u'-', u':', QStringLiteral("yyyy/mm/dd"), QStringLiteral("hh:nn:ss")}; }

// "A1" -> the cell's text as the server gives it; errors as "#2007".
std::map<QString, QString> cellTexts(const WorkSheet& Sheet)
{
    // The map holds whatever the sheet stores, so comparing it whole also catches cells that
    // should not be there, not just wrong texts.
    std::map<QString, QString> texts;
    for (const auto& [at, v] : Sheet.Cells)
        texts[CellRefText({at.first, at.second}, false)] =
            v.Type() == OleType::Error ? QStringLiteral("#%1").arg(v.ErrorCode()) : v.ToText();
    return texts;
}

// The result refers into Book, so Book must outlive it. An unknown name records a failure and
// yields an empty static sheet, which lets the calling test go on to its other checks.
const WorkSheet& sheetNamed(const Workbook& Book, const QString& Name)
{
    for (const WorkSheet& s : Book.Sheets)
        if (s.Name == Name)
            return s;
    ADD_FAILURE() << "no sheet " << Name.toStdString();
    static const WorkSheet none;
    return none;
}

// A BIFF8 workbook stream: records, and a BOUNDSHEET naming a sheet at an offset.
using officetest::le16;
using officetest::le32;
// The length field counts the data without the four bytes of type and length, and has 16 bits, so
// Data must stay below 65536 bytes.
QByteArray record(int Type, const QByteArray& Data) { return le16(Type) + le16(int(Data.size())) + Data; }
QByteArray bof(int Version, int Type) { return record(0x0809, le16(Version) + le16(Type) + le16(0) + le16(0)); }
QByteArray eof() { return record(0x000A, {}); }
// A BIFF8 sheet name has an option byte after its length, a BIFF5 one none.
QByteArray boundSheet(uint32_t Offset, const QByteArray& Name, bool Biff8 = true)
{
    // The offset takes four bytes whatever its value, so the record's size is known before the
    // offset is. The name's length has one byte, which limits names to 255 characters.
    return record(0x0085, le32(Offset) + char(0) + char(0) + char(Name.size()) + (Biff8 ? QByteArray(1, '\0') : QByteArray()) + Name);
}
// Row and column count from zero: cell(2, 0) is A3. The last two bytes are the cell's format
// index.
QByteArray cell(int Row, int Col) { return le16(Row) + le16(Col) + le16(0); }

// Globals holding Extra and one sheet named "S" whose records are Cells.
QByteArray oneSheetBook(const QByteArray& Extra, const QByteArray& Cells, int Version = 0x0600)
{
    const bool biff8 = Version == 0x0600;
    const QByteArray head = bof(Version, 0x0005) + Extra;
    const QByteArray tail = eof();
    // The sheet's offset is the size of all that precedes it, including the record that states it,
    // so that record is first built with offset 0 just to be measured. With no Extra in BIFF8 this
    // gives 12 + 13 + 4 = 29, where the sheet's BOF then starts.
    const uint32_t offset = uint32_t(head.size() + boundSheet(0, "S", biff8).size() + tail.size());
    return head + boundSheet(offset, "S", biff8) + tail + bof(Version, 0x0010) + Cells + eof();
}

} // namespace

TEST(XlsWorkbook, BiffFilesOfOtherProgramsLoadEveryValue)
{
    // Made once by LibreOffice (BIFF8) and Gnumeric (BIFF5, "Excel 95") from
    // the same four sheets; the expected texts are what LibreOffice shows,
    // in the server's text forms.
    platform::ScopedFormatSettings locale(isoDates());
    const std::map<QString, QString> values = {
        {"A1", "text"},       {"B1", " "},          {"C1", "a  b"},          {"D1", "test3 aaa"},
        {"A2", "1.5"},        {"B2", "42"},         {"C2", "-3.25"},         {"D2", "12345678901"},
        {"E2", "0.01"},       {"A3", "True"},       {"B3", "False"},         {"A4", "2021-01-01"},
        {"B4", "9999-12-31 23:59:59"},              {"C4", "255:00"}, // 255 hours, as [h]:mm shows them
        {"D4", "13:45:00"}}; // a time of day alone shows as the time
    struct Case {
        const char* file;
        const char* booleanFormula; // LibreOffice stores a comparison as the number 1
        QStringList texts;
    };
    const QString latin = QString(5000, u'ä') + "end";
    // At two bytes each, 5000 of these characters need 10000 bytes, more than the 8224 a BIFF8
    // record can hold, so the text has to run on into a CONTINUE record. The "end" shows that its
    // tail arrives.
    const QString wide = QString(5000, u'Ω') + "end";
    const Case cases[] = {
        {"Biff8Book.xls", "1", {"Fett kursiv normal", "Größe €", "Ωμέγα", latin, wide}},
        {"Biff5Book.xls", "True", {"Fett kursiv normal", "Größe €", "plain", QString(200, u'x'), QString(200, u'y')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Workbook book = ReadWorkbook(fixtures + c.file);
        QStringList names;
        for (const WorkSheet& s : book.Sheets)
            names << s.Name;
        EXPECT_EQ(names, QStringList({"Values", "Formulas", "Texts", "Far"}));
        EXPECT_FALSE(book.Date1904);
        EXPECT_TRUE(book.ReadOnlyFormat);
        EXPECT_EQ(cellTexts(sheetNamed(book, "Values")), values);
        // Error cells show as 2000 plus the code in the file: 7, a division by zero, becomes
        // #2007, and 42, a value not available, becomes #2042.
        const std::map<QString, QString> formulas = {{"A1", "2"},    {"B1", "ab"},         {"C1", c.booleanFormula},
                                                     {"D1", "#2007"}, {"E1", ""},          {"F1", "#2042"},
                                                     {"G1", "2020-02-29"}, {"H1", " "}};
        EXPECT_EQ(cellTexts(sheetNamed(book, "Formulas")), formulas);
        const std::map<QString, QString> texts = cellTexts(sheetNamed(book, "Texts"));
        // The expected texts stand in column A from row 1 down, so index 0 is A1. A missing cell
        // makes at() throw, which ends the test.
        for (int r = 0; r < c.texts.size(); ++r)
            EXPECT_EQ(texts.at(QStringLiteral("A%1").arg(r + 1)), c.texts[r]) << r;
        EXPECT_EQ(cellTexts(sheetNamed(book, "Far")), (std::map<QString, QString>{{"AB300", "7"}}));
    }
}

TEST(XlsWorkbook, The1904DateSystemIsReadAndKept)
{
    // The two date systems lie 1462 days apart, so if the flag were ignored the date below would
    // come out as 2016-12-31.
    platform::ScopedFormatSettings locale(isoDates());
    const Workbook book = ReadWorkbook(fixtures + "Biff8Date1904.xls");
    EXPECT_TRUE(book.Date1904);
    EXPECT_EQ(cellTexts(book.Sheets.at(0)), (std::map<QString, QString>{{"A1", "2021-01-01"}, {"B1", "1"}}));
}

TEST(XlsWorkbook, RecordsOfExcelsOwnWritingRead)
{
    // Texts whose characters go on in a CONTINUE record that switches from
    // 8-bit to 16-bit characters, and numbers packed as RK values.
    const QByteArray sst = record(0x00FC, le32(2) + le32(2) + le16(5) + char(0) + "abc") +
                           record(0x003C, QByteArray(1, char(1)) + QByteArray("d\0", 2) + QByteArray::fromHex("A903") + le16(2) +
                                              char(0) + "xy");
    // Row and first column come once, hence left(4) drops the format index, as each value carries
    // its own; the last column closes the record. The low two bits of a value tell its kind: 2
    // marks an integer (42), 3 an integer to be divided by 100 (12345 gives 123.45), and 0 the
    // upper bits of a double (0x3FF80000 is 1.5).
    const QByteArray mulRk = record(0x00BD, cell(1, 0).left(4) + le16(0) + le32((42u << 2) | 2) + le16(0) +
                                                le32((12345u << 2) | 3) + le16(0) + le32(0x3FF80000) + le16(2));
    // The first two records point to shared texts 0 and 1. The 0x17 followed by 1 is an error
    // code, not a boolean: 23 gives #2023. The last record is the selection, whose zero-based row
    // 7 and column 2 are expected as 8 and 3.
    const QByteArray cells = record(0x00FD, cell(0, 0) + le32(0)) + record(0x00FD, cell(0, 1) + le32(1)) + mulRk +
                             record(0x0205, cell(2, 0) + char(0x17) + char(1)) +
                             record(0x001D, QByteArray(1, char(3)) + le16(7) + le16(2));
    const Workbook book = ReadBiffWorkbook(oneSheetBook(sst, cells), "made.xls");
    const WorkSheet& sheet = book.Sheets.at(0);
    EXPECT_EQ(cellTexts(sheet), (std::map<QString, QString>{{"A1", "abcdΩ"}, {"B1", "xy"}, {"A2", "42"},
                                                           {"B2", "123.45"}, {"C2", "1.5"}, {"A3", "#2023"}}));
    EXPECT_EQ(sheet.ActiveRow, 8);
    EXPECT_EQ(sheet.ActiveCol, 3);
}

// The sheet's merged ranges are the workbook's as an export back into it
// sees them: a value written into a covered cell would be hidden.
TEST(XlsWorkbook, MergedRangesAreRead)
{
    // After the count, each range gives first row, last row, first column, last column, all from
    // zero. Rows 1 to 1 and columns 0 to 2 thus become {2, 1} to {2, 3}.
    const QByteArray merges = record(0x00E5, le16(2) + le16(1) + le16(1) + le16(0) + le16(2) + le16(4) + le16(6) + le16(27) + le16(27));
    const Workbook book = ReadBiffWorkbook(oneSheetBook({}, merges), "merged.xls");
    using Range = std::pair<std::pair<int, int>, std::pair<int, int>>;
    EXPECT_EQ(book.Sheets.at(0).Merged, (std::vector<Range>{{{2, 1}, {2, 3}}, {{5, 28}, {7, 28}}}));
}

TEST(XlsWorkbook, Biff5TextsFollowTheLastCodePageNamed)
{
    const QByteArray codePages = record(0x0042, le16(1251)) + record(0x0042, le16(1250));
    // Both bytes are letters in either code page, Cyrillic in 1251 and Latin in 1250, so the text
    // read shows which page was used.
    const QByteArray label = record(0x0204, cell(0, 0) + le16(2) + QByteArray::fromHex("C0E8"));
    const Workbook book = ReadBiffWorkbook(oneSheetBook(codePages, label, 0x0500), "made.xls");
    EXPECT_EQ(book.Sheets.at(0).Name, "S");
    EXPECT_EQ(cellTexts(book.Sheets.at(0)), (std::map<QString, QString>{{"A1", "Ŕč"}}));
}

TEST(XlsWorkbook, DamagedWorkbooksAreErrorsNamingTheFileAndFault)
{
    const QByteArray label = record(0x00FD, cell(0, 0) + le32(5));
    QByteArray twoOnOne = bof(0x0600, 0x0005);
    // Both sheet records are measured before they are added, as both need the same offset: 12 + 2
    // * 13 + 4 = 42, the place of the only sheet BOF.
    const uint32_t at = uint32_t(twoOnOne.size() + 2 * boundSheet(0, "A").size() + eof().size());
    twoOnOne += boundSheet(at, "A") + boundSheet(at, "B") + eof() + bof(0x0600, 0x0010) + eof();
    // This stream has 45 bytes and ends with a 12-byte BOF and a 4-byte EOF. Cutting 7 bytes
    // therefore ends inside the BOF, while cutting 4 removes just the EOF and leaves whole records
    // with no end.
    const QByteArray good = oneSheetBook({}, {});
    struct Case {
        const char* what;
        QByteArray stream;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "does not start with its BOF record"},
        {"BIFF2", bof(0x0200, 0x0005) + eof(), "only BIFF5 and BIFF8"},
        {"no sheet", bof(0x0600, 0x0005) + eof(), "no worksheet"},
        {"sheet beyond the end", bof(0x0600, 0x0005) + boundSheet(9999, "S") + eof(), "does not start with its BOF"},
        {"two sheets on one", twoOnOne, "two sheets share their records"},
        {"missing shared text", oneSheetBook({}, label), "shared text that the workbook lacks"},
        {"cut record", good.left(good.size() - 7), "ends inside a record"},
        {"sheet without end", good.left(good.size() - 4), "has no end"},
        {"password", oneSheetBook(record(0x002F, le16(0)), {}), "protected by a password"},
        {"far column", oneSheetBook({}, record(0x0203, cell(0, 300) + QByteArray(8, '\0'))), "beyond the last column"},
        {"short number", oneSheetBook({}, record(0x0203, cell(0, 1))), "shorter than its content"},
        {"merged range upside down", oneSheetBook({}, record(0x00E5, le16(1) + le16(5) + le16(4) + le16(0) + le16(1))),
         "a merged range ends before it starts"},
        {"merged range past the last column", oneSheetBook({}, record(0x00E5, le16(1) + le16(0) + le16(0) + le16(255) + le16(256))),
         "beyond the last column"},
        {"merged ranges cut short", oneSheetBook({}, record(0x00E5, le16(2) + le16(0) + le16(0) + le16(0) + le16(1))),
         "shorter than its content"},
    };
    // The reason is checked as well as the exception, since a stream refused for some other fault
    // would otherwise pass unnoticed.
    for (const Case& c : cases) {
        try {
            ReadBiffWorkbook(c.stream, "bad.xls");
            ADD_FAILURE() << c.what;
        } catch (const EOleError& e) {
            EXPECT_TRUE(e.Message().startsWith("bad.xls: not a readable .xls workbook")) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(c.reason)) << c.what << ": " << e.Message().toStdString();
        }
    }
}

TEST(XlsWorkbook, DamagedCompoundFilesAreErrors)
{
    QFile f(fixtures + "Biff8Book.xls");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    QByteArray renamed = whole;
    // Stream names in a compound file are UTF-16, so the literal has null bytes and needs its
    // length given. Changing the first letter keeps the file's size and all offsets; the container
    // stays whole but has no stream of the expected name.
    const QByteArray name = QByteArray("W\0o\0r\0k\0b\0o\0o\0k\0", 16);
    ASSERT_GT(renamed.indexOf(name), 0);
    renamed.replace(renamed.indexOf(name), 2, QByteArray("X\0", 2));
    const std::pair<const char*, QByteArray> cases[] = {{"cut.xls", whole.left(1000)}, {"renamed.xls", renamed}};
    for (const auto& [file, content] : cases) {
        const QString path = testsupport::WriteTestFile(file, content);
        EXPECT_THROW(ReadWorkbook(path), EOleError) << file;
    }
}
