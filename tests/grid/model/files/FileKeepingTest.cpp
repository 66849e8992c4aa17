// What the grid's savers and loaders keep of the user's files and texts: a
// file its write bit protects, an INI file a load only reads, a document
// its own loader must read back, an append its loader reads in the right
// encoding, and every text (blanks, characters outside the basic plane)
// through XML and fixed-width files.

#include "grid/engine/ExGrid.h"
#include "grid/engine/layout/ExGridColumnSize.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>

namespace {

using testsupport::ReadFileBytes;
using testsupport::TestFilePath;
using testsupport::WriteFileBytes;

// One column of texts, or rows of fields, without fixed cells.
std::unique_ptr<TExStringGrid> textGrid(const std::vector<QStringList>& rows)
{
    auto g = std::make_unique<TExStringGrid>();
    g->Loaded();
    g->SetFixedCols(0);
    g->SetFixedRows(0);
    int cols = 1;
    for (const QStringList& row : rows)
        cols = std::max(cols, int(row.size()));
    g->SetColCount(cols);
    g->SetRowCount(std::max(1, int(rows.size())));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < rows[size_t(r)].size(); ++c)
            g->SetCells(c, r, rows[size_t(r)][c]);
    return g;
}

std::vector<QStringList> texts(TExStringGrid& g)
{
    std::vector<QStringList> rows;
    for (int r = 0; r < g.RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < g.ColCount(); ++c)
            row << g.Cells(c, r);
        rows.push_back(row);
    }
    return rows;
}

std::string what(const std::function<void()>& act)
{
    try {
        act();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no refusal";
}

struct Saver {
    const char* name;
    std::function<void(TExStringGrid&, const QString&)> save;
};

// A file whose write bit is off (0444) is not replaced by any saver, as the
// super-user too (these tests run as the super-user where the machine does),
// and the refusal says why. Before, every saver but the appends replaced it
// with a 0644 file as the super-user, and XML, HTML and fixed-width refused
// without a reason.
TEST(FileKeeping, ReadOnlyFileIsNotReplacedBySaver)
{
    const std::vector<Saver> savers = {
        {"SaveToCSV", [](TExStringGrid& g, const QString& f) { g.SaveToCSV(f, false); }},
        {"AppendToCSV", [](TExStringGrid& g, const QString& f) { g.AppendToCSV(f, false); }},
        {"SaveToFile", [](TExStringGrid& g, const QString& f) { g.SaveToFile(f, true); }},
        {"SaveToBinFile", [](TExStringGrid& g, const QString& f) { g.SaveToBinFile(f); }},
        {"SaveToFixed",
         [](TExStringGrid& g, const QString& f) {
             TIntList positions(0, 0);
             g.SaveToFixed(f, positions);
         }},
        {"SaveToASCII", [](TExStringGrid& g, const QString& f) { g.SaveToASCII(f, false); }},
        {"SaveToHTML", [](TExStringGrid& g, const QString& f) { g.SaveToHTML(f, false, false); }},
        {"SaveToXML", [](TExStringGrid& g, const QString& f) { g.SaveToXML(f, "list", "row", nullptr, true); }},
        {"SaveVisualProps", [](TExStringGrid& g, const QString& f) { g.SaveVisualProps(f); }},
        {"SaveColSizes",
         [](TExStringGrid& g, const QString& f) {
             g.ColumnSize()->SetLocation(clIniFile);
             g.ColumnSize()->SetKey(f);
             g.ColumnSize()->SetSection("Grid");
             g.SaveColSizes();
         }},
    };
    const QByteArray kept = "kept,as,it,was\r\n";
    // the file's mode; the running user's own rights are no part of it
    const QFile::Permissions modeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                        QFile::ExeOther;
    for (const Saver& s : savers) {
        auto g = textGrid({{"a", "b"}, {"c", "d"}});
        const QString file = TestFilePath(QStringLiteral("ro.%1").arg(QLatin1String(s.name)));
        WriteFileBytes(file, kept);
        ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const std::string refusal = what([&] { s.save(*g, file); });
        EXPECT_NE(refusal.find("read-only"), std::string::npos) << s.name << ": " << refusal;
        EXPECT_EQ(ReadFileBytes(file), kept) << s.name;
        EXPECT_EQ(QFile::permissions(file) & modeBits, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther) << s.name;
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// Loading column sizes reads the user's INI file and leaves its bytes: a
// comment, a key before the first section, two sections of one name and a
// line without "=" (before, the load wrote it back as 66 bytes).
TEST(FileKeeping, LoadColSizesLeavesTheIniFile)
{
    const QByteArray ini = "; my settings\r\nloose=1\r\n[Window]\r\nLeft=10\r\n[Grid]\r\nCol0=80\r\nCol1=120\r\n"
                           "[Window]\r\nTop=20\r\nnoequals\r\n";
    const QString file = TestFilePath("sizes.ini");
    WriteFileBytes(file, ini);
    auto g = textGrid({{"a", "b"}});
    g->ColumnSize()->SetLocation(clIniFile);
    g->ColumnSize()->SetKey(file);
    g->ColumnSize()->SetSection("Grid");
    g->LoadColSizes();
    EXPECT_EQ(g->ColWidths(0), 80);
    EXPECT_EQ(g->ColWidths(1), 120);
    EXPECT_EQ(ReadFileBytes(file), ini);
    g->LoadColPositions();
    EXPECT_EQ(ReadFileBytes(file), ini);
    // a missing file is made, as before
    const QString missing = TestFilePath("new-sizes.ini");
    g->ColumnSize()->SetKey(missing);
    g->LoadColSizes();
    EXPECT_TRUE(QFile::exists(missing));
}

// Names the document's encoding cannot hold are refused before the file is
// touched (before: "<??>" written, success reported, the old file replaced
// by one the loader refuses); in UTF-8 the same names come back.
TEST(FileKeeping, XmlNamesOutsideTheEncoding)
{
    struct Case {
        const char* name;
        QString list, record;
        QStringList fields;
    };
    const std::vector<Case> cases = {
        {"field names", "list", "row", {QStringLiteral("温度"), QStringLiteral("Größe")}},
        {"record name", "list", QStringLiteral("Zeile_Ω"), {}},
        {"list name", QStringLiteral("Liste_😀"), "row", {}},
    };
    for (const Case& c : cases) {
        const QString file = TestFilePath("names.xml");
        const QByteArray before = "<?xml version=\"1.0\"?><list><row><FIELD0>x</FIELD0></row></list>";
        WriteFileBytes(file, before);
        auto g = textGrid({{"a1", "b1"}, {"a2", "b2"}});
        const QStringList* fields = c.fields.isEmpty() ? nullptr : &c.fields;
        EXPECT_NE(what([&] { g->SaveToXML(file, c.list, c.record, fields, true); }), "no refusal") << c.name;
        EXPECT_EQ(ReadFileBytes(file), before) << c.name;
        g->SetXMLEncoding("UTF-8");
        g->SaveToXML(file, c.list, c.record, fields, true);
        auto back = textGrid({});
        back->LoadFromXML(file, false, false);
        EXPECT_EQ(texts(*back), texts(*g)) << c.name;
    }
}

// Every text comes back through XML: blanks alone, a TAB, an LF (before:
// empty), and the neighbours that came back already.
TEST(FileKeeping, XmlKeepsBlanksOnlyTexts)
{
    const QStringList values = {" ",  "  ", "\t", "\n", " x ", "\r\n", QStringLiteral("\u00a0"),
                                "\t\n", "x",  "",   " \n "};
    std::vector<QStringList> rows;
    for (const QString& v : values)
        rows.push_back({v, QStringLiteral("k")});
    for (const bool empties : {false, true})
        for (const QString encoding : {"ISO-8859-1", "UTF-8"}) {
            auto g = textGrid(rows);
            g->SetMultilinecells(true);
            g->SetXMLEncoding(encoding);
            g->SaveToXML(TestFilePath("blanks.xml"), "list", "row", nullptr, empties);
            auto back = textGrid({});
            back->SetMultilinecells(true);
            back->LoadFromXML(TestFilePath("blanks.xml"), false, false);
            EXPECT_EQ(texts(*back), rows) << empties << encoding.toStdString();
        }
}

// LevelToRow on records of one field each loads them as rows (before:
// nothing loaded, the grid emptied, no error); nested levels of one field;
// empty records between.
TEST(FileKeeping, XmlLevelToRowOneFieldRecords)
{
    struct Case {
        const char* document;
        std::vector<QStringList> want;
    };
    const std::vector<Case> cases = {
        {"<l><r><a>1</a></r><r><a>2</a></r></l>", {{"1"}, {"2"}}},
        {"<l>\r\n <r>\r\n  <a>1</a>\r\n </r>\r\n <r><a>2</a></r>\r\n</l>", {{"1"}, {"2"}}},
        {"<l><r><a>1</a><b>x</b></r><r><a>2</a><b>y</b></r></l>", {{"1", "x"}, {"2", "y"}}},
        // an empty record is a row of its own (before, with LevelToRow it
        // wiped the record before it: [][3])
        {"<l><r><a>1</a></r><r/><r><a>3</a></r></l>", {{"1"}, {""}, {"3"}}},
        {"<l><r><a>1</a><b>x</b></r><r/><r><a>3</a><b>y</b></r></l>", {{"1", "x"}, {"", ""}, {"3", "y"}}},
    };
    for (const Case& c : cases)
        for (const bool levelToRow : {true, false}) {
            WriteFileBytes(TestFilePath("one.xml"), c.document);
            auto g = textGrid({{"old"}});
            g->LoadFromXML(TestFilePath("one.xml"), levelToRow, false);
            EXPECT_EQ(texts(*g), c.want) << c.document << " LevelToRow " << levelToRow;
        }
}

// A Unicode append onto a file of ASCII alone writes what the loader reads
// back (before: UTF-8 without a mark, read as ANSI: "cafÃ©", "5 â‚¬").
TEST(FileKeeping, UnicodeAppendOntoAsciiFile)
{
    const QString file = TestFilePath("append.csv");
    WriteFileBytes(file, "name,qty\r\n");
    auto g = textGrid({{QStringLiteral("café"), QStringLiteral("5 €")}, {QStringLiteral("温度"), QStringLiteral("😀")}});
    g->AppendToCSV(file, true);
    auto back = textGrid({});
    back->LoadFromCSV(file, 0);
    EXPECT_EQ(texts(*back), (std::vector<QStringList>{{"name", "qty"},
                                                      {QStringLiteral("café"), QStringLiteral("5 €")},
                                                      {QStringLiteral("温度"), QStringLiteral("😀")}}));
}

// Fixed widths count the characters a user sees, and the file holds what
// its loader reads back (before: "7  ok ? 12  " loaded as [7|ok ? 1|2]).
TEST(FileKeeping, FixedWidthCountsSeenCharacters)
{
    const std::vector<QStringList> rows = {
        {"7", QStringLiteral("ok 👍"), "12"},
        {QStringLiteral("é"), QStringLiteral("e\u0301x"), QStringLiteral("温度")},
        {"abc", "d", QStringLiteral("€")},
    };
    for (const bool given : {true, false}) {
        auto g = textGrid(rows);
        TIntList widths(0, 0);
        if (given)
            for (int w : {3, 6, 4})
                widths.Add(w);
        g->SaveToFixed(TestFilePath("fixed.txt"), widths);
        TIntList starts(0, 0);
        int at = 1;
        for (int i = 0; i < widths.Count(); ++i) {
            starts.Add(at);
            at += widths.GetInteger(i);
        }
        starts.Add(at);
        auto back = textGrid({});
        back->LoadFromFixed(TestFilePath("fixed.txt"), starts, true, -1);
        EXPECT_EQ(texts(*back), rows) << given;
    }
}

// A fixed-width file in UTF-8 (with or without its mark) or UTF-16 with its
// mark is read as such; one in the ANSI code page as before (before: UTF-8
// was read as ANSI and cut in the wrong places: "[ï»¿Meier|Ber]").
TEST(FileKeeping, FixedWidthFileEncodings)
{
    const QString text = QStringLiteral("Meier  Berlin\r\nMüller Köln\r\n");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QByteArray utf16 = [&] {
        QByteArray b("\xFF\xFE");
        for (QChar ch : text)
            b.append(char(ch.unicode() & 0xFF)).append(char(ch.unicode() >> 8));
        return b;
    }();
    const std::vector<Case> cases = {
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-8", text.toUtf8()},
        {"UTF-16", utf16},
        {"ANSI", text.toLatin1()},
    };
    for (const Case& c : cases) {
        WriteFileBytes(TestFilePath("people.txt"), c.bytes);
        TIntList starts(0, 0);
        for (int s : {1, 8, 14})
            starts.Add(s);
        auto g = textGrid({});
        g->LoadFromFixed(TestFilePath("people.txt"), starts, true, -1);
        EXPECT_EQ(texts(*g), (std::vector<QStringList>{{"Meier", "Berlin"}, {QStringLiteral("Müller"), QStringLiteral("Köln")}}))
            << c.name;
    }
}

// The savers in the ANSI code page write a text the code page cannot hold
// so that their loader reads it back: "温度", "👍" and "Ω" come back (before,
// "?" was written and the save reported success). Texts the code page
// holds are written in it, as before.
TEST(FileKeeping, AnsiSaversKeepCharactersOutsideTheCodePage)
{
    struct Saver {
        const char* name;
        std::function<void(TExStringGrid&, const QString&)> save;
        std::function<void(TExStringGrid&, const QString&)> load;
    };
    const std::vector<Saver> savers = {
        {"SaveToCSV", [](TExStringGrid& g, const QString& f) { g.SaveToCSV(f, false); },
         [](TExStringGrid& g, const QString& f) { g.LoadFromCSV(f, 0); }},
        {"SaveToFile", [](TExStringGrid& g, const QString& f) { g.SaveToFile(f, false); },
         [](TExStringGrid& g, const QString& f) { g.LoadFromFile(f); }},
    };
    const std::vector<QStringList> outside = {{QStringLiteral("温度"), QStringLiteral("ok 👍")},
                                              {QStringLiteral("Zeile_Ω"), QStringLiteral("5 €")}};
    const std::vector<QStringList> latin = {{QStringLiteral("café"), QStringLiteral("x")}};
    for (const Saver& s : savers)
        for (const std::vector<QStringList>& rows : {outside, latin}) {
            auto g = textGrid(rows);
            s.save(*g, TestFilePath("ansi.txt"));
            auto back = textGrid({});
            s.load(*back, TestFilePath("ansi.txt"));
            EXPECT_EQ(texts(*back), rows) << s.name;
            const bool marked = ReadFileBytes(TestFilePath("ansi.txt")).startsWith("\xEF\xBB\xBF");
            EXPECT_EQ(marked, rows == outside) << s.name;
        }
    // the ASCII file has no loader: its bytes say what a reader gets
    auto g = textGrid(outside);
    g->SaveToASCII(TestFilePath("ansi.asc"), false);
    const QByteArray bytes = ReadFileBytes(TestFilePath("ansi.asc"));
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(QString::fromUtf8(bytes).contains(QStringLiteral("温度"))) << bytes.toStdString();
}

} // namespace
