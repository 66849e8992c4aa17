// INI files the user keeps: a write changes the lines of the keys it writes
// and keeps every other byte of the file, its encoding and its line breaks.

#include "platform/core/files/IniFile.h"
#include "tests/support/TempExeFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Puts the byte order mark first, then two bytes for each UTF-16 unit. U+00DC becomes DC 00 in
// little endian and 00 DC in big endian.
QByteArray Utf16(const QString& Text, bool Little)
{
    QByteArray bytes(Little ? "\xFF\xFE" : "\xFE\xFF");
    for (const QChar c : Text) {
        const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
        bytes += Little ? low : high;
        bytes += Little ? high : low;
    }
    return bytes;
}

// Keeps the low byte of each character, which is right only where Windows-1252 agrees with
// Latin-1, as for the umlauts used here: U+00FC gives FC. The euro sign would come out wrong, as
// AC instead of 80.
QByteArray Cp1252(const QString& Text)
{
    QByteArray bytes;
    for (const QChar c : Text)
        bytes += char(c.unicode());
    return bytes;
}

// Makes line breaks and non-ASCII bytes readable in a failure message; the UTF-8 mark shows as
// <239><187><191>. The loop takes bytes as unsigned, since a signed char above 127 would be
// negative and print as such.
std::string Visible(const QByteArray& Bytes)
{
    std::string s;
    for (const unsigned char c : Bytes) {
        if (c == '\r')
            s += "\\r";
        else if (c == '\n')
            s += "\\n";
        else if (c < 32 || c > 126)
            s += "<" + std::to_string(c) + ">";
        else
            s += char(c);
    }
    return s;
}

// ASSERT leaves only this function, not the test that called it. The bytes are flushed when the
// file object goes out of scope, so they are on disk once the call returns.
void Put(const QString& Path, const QByteArray& Bytes)
{
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
}

// A file that cannot be opened gives an empty array, which then fails the caller's comparison.
QByteArray Got(const QString& Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The column sizes of a table written into files other programs and editors
// made: [Table] Col0=64 and Col1=77.
TEST(IniFile, AWriteKeepsEveryLineItDoesNotWrite)
{
    // One encoder turns both texts into bytes, so a file that changed its encoding on saving would
    // fail too.
    struct Case {
        const char* name;
        QString before;
        QString after;
        std::function<QByteArray(const QString&)> encode;
    };
    const auto utf8 = [](const QString& s) { return s.toUtf8(); };
    const auto marked = [](const QString& s) { return "\xEF\xBB\xBF" + s.toUtf8(); };
    const auto le = [](const QString& s) { return Utf16(s, true); };
    const auto be = [](const QString& s) { return Utf16(s, false); };
    // The other section has a Col0 of its own, which must stay 11 while the one in [Table] goes
    // from 5 to 64.
    const QString umlauts = QStringLiteral("; Spaltenbreiten f\u00fcr Gr\u00f6\u00dfe\r\n[Tabelle \u00dc]\r\nCol0=11\r\n[Table]\r\nCol0=5\r\n");
    const QString umlautsAfter = QStringLiteral("; Spaltenbreiten f\u00fcr Gr\u00f6\u00dfe\r\n[Tabelle \u00dc]\r\nCol0=11\r\n[Table]\r\nCol0=64\r\nCol1=77\r\n");
    // Of a key written twice the last line takes the value, also across repeated sections: Col1
    // changes in the later [table]. A new key goes after the section's last key line, so Col1
    // lands behind Note=keep me and before the words without "=". It takes the line break used
    // there, LF in the mixed case. A missing section is added at the end, followed by an empty
    // line.
    const std::vector<Case> cases{
        {"UTF-16 LE", umlauts, umlautsAfter, le},
        {"UTF-16 BE", umlauts, umlautsAfter, be},
        {"UTF-8 with its mark", umlauts, umlautsAfter, marked},
        {"UTF-8 without a mark", umlauts, umlautsAfter, utf8},
        {"Windows-1252", umlauts, umlautsAfter, Cp1252},
        {"LF line breaks", "; c\n[Other]\nx=1\n[Table]\nCol0=5\n", "; c\n[Other]\nx=1\n[Table]\nCol0=64\nCol1=77\n", utf8},
        {"CR line breaks", "[Table]\rCol0=5\r", "[Table]\rCol0=64\rCol1=77\r", utf8},
        {"mixed line breaks", "[Other]\nx=1\r\n[Table]\rCol0=5\n", "[Other]\nx=1\r\n[Table]\rCol0=64\nCol1=77\n", utf8},
        {"comments and lines without =",
         "[Table]\r\n; widths in pixels\r\nCol0=5\r\n# hash comment\r\nNote=keep me\r\n  just words  \r\n[After]\r\ny=2\r\n",
         "[Table]\r\n; widths in pixels\r\nCol0=64\r\n# hash comment\r\nNote=keep me\r\nCol1=77\r\n  just words  \r\n[After]\r\ny=2\r\n", utf8},
        {"a last line without a break", "[Table]\r\nCol0=5", "[Table]\r\nCol0=64\r\nCol1=77\r\n", utf8},
        {"a last comment without a break", "[Table]\r\nCol0=5\r\n; end", "[Table]\r\nCol0=64\r\nCol1=77\r\n; end", utf8},
        {"a key written twice", "[Table]\r\nCol0=1\r\nCol0=5\r\n", "[Table]\r\nCol0=1\r\nCol0=64\r\nCol1=77\r\n", utf8},
        {"a section written twice", "[Table]\r\nCol0=5\r\n[Other]\r\nx=1\r\n[table]\r\nCol1=9\r\n",
         "[Table]\r\nCol0=64\r\n[Other]\r\nx=1\r\n[table]\r\nCol1=77\r\n", utf8},
        {"names spaced and in another case", "[ table ]\r\n col0 = 5\r\nCOL1=77\r\n", "[ table ]\r\ncol0=64\r\nCOL1=77\r\n", utf8},
        {"keys before the first section", "Col0=5\r\n[Table]\r\n", "Col0=5\r\n[Table]\r\nCol0=64\r\nCol1=77\r\n", utf8},
        {"no section yet", "; made by hand\n", "; made by hand\n[Table]\nCol0=64\nCol1=77\n\n", utf8},
    };
    const QString path = testsupport::TestFilePath("layout.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(path, c.encode(c.before));
        {
            TMemIniFile ini(path);
            // A changed line keeps the key as the file spells it but loses the spaces: " col0 = 5"
            // becomes "col0=64".
            ini.WriteInteger(QStringLiteral("Table"), QStringLiteral("Col0"), 64);
            ini.WriteInteger(QStringLiteral("Table"), QStringLiteral("Col1"), 77);
            // The file is compared only after this call, which writes the changes out.
            ini.UpdateFile();
        }
        const QByteArray expected = c.encode(c.after);
        EXPECT_EQ(Visible(Got(path)), Visible(expected));
        // the file reads back as written
        TMemIniFile again(path);
        // The default of 0 differs from both written values, so a key that was not found cannot
        // pass.
        EXPECT_EQ(again.ReadInteger(QStringLiteral("Table"), QStringLiteral("Col0"), 0), 64);
        EXPECT_EQ(again.ReadInteger(QStringLiteral("Table"), QStringLiteral("Col1"), 0), 77);
    }
}

// A file of ASCII or ANSI alone takes UTF-8 with its mark once a text the
// ANSI code page cannot hold is written into it, and reads back every text.
TEST(IniFile, ATextTheCodePageCannotHoldTurnsTheFileToUtf8)
{
    const QString path = testsupport::TestFilePath("names.ini");
    // The second text is split after \xdf because a hex escape takes as many hex digits as follow,
    // and the "e" would become part of it.
    for (const QByteArray& before : {QByteArray("[Names]\r\na=1\r\n"), QByteArray("[Names]\r\na=Gr\xf6\xdf" "e\r\n")}) {
        Put(path, before);
        // Read before the change, so the later comparison shows that the old bytes were converted
        // to the same text, not copied unchanged into a UTF-8 file.
        const QString a = TMemIniFile(path).ReadString(QStringLiteral("Names"), QStringLiteral("a"), QString());
        {
            TMemIniFile ini(path);
            // Windows-1252 has the euro sign but not U+0416, so the value as a whole does not fit.
            ini.WriteString(QStringLiteral("Names"), QStringLiteral("b"), QStringLiteral("\u0416\u20ac"));
            ini.UpdateFile();
        }
        EXPECT_TRUE(Got(path).startsWith("\xEF\xBB\xBF[Names]\r\n"));
        TMemIniFile again(path);
        EXPECT_EQ(again.ReadString(QStringLiteral("Names"), QStringLiteral("a"), QString()), a);
        EXPECT_EQ(again.ReadString(QStringLiteral("Names"), QStringLiteral("b"), QString()), QStringLiteral("\u0416\u20ac"));
    }
}

// Reading a file that repeats keys and sections: the last value of a key
// answers, each name is listed once, and deleting a key keeps the comment
// before it.
TEST(IniFile, RepeatedKeysAndSectionsReadAsTheirLastValue)
{
    const QString path = testsupport::TestFilePath("twice.ini");
    // [A] and [a] count as one section, so k has the values 1 and 3 and the later one answers.
    Put(path, "[A]\r\nk=1\r\n; about m\r\nm=2\r\n[B]\r\n[a]\r\nk=3\r\n");
    TMemIniFile ini(path);
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QString()), QStringLiteral("3"));
    EXPECT_EQ(ini.ReadSections(), (QStringList{"A", "B"}));
    // A repeated key is listed at the place of its last line: k comes after m although it also
    // stands before it.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("a")), (QStringList{"m", "k"}));
    ini.DeleteKey(QStringLiteral("A"), QStringLiteral("m"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("A"), QStringLiteral("m")));
    // The text shows the deletion without a call to UpdateFile. Only the line of m is gone; both
    // lines of k and both section headers stay.
    EXPECT_EQ(ini.Text(), QStringLiteral("[A]\r\nk=1\r\n; about m\r\n[B]\r\n[a]\r\nk=3\r\n"));
}
