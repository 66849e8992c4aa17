// The rows every save writes: without the fixed cells the records and only
// the records, never a title or footer row, in every state a user leaves a
// grid in (records shown, hidden by hand, filtered out, removed, or a file
// of title lines loaded); with the fixed cells the title and footer rows too,
// an HTML table headed by its first title row in each of those states.
// And a load without the fixed cells puts its records below the title rows
// in those states.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "platform/office/package/ZipPackage.h"
#include "platform/ui/window/Clipboard.h"
#include "tests/grid/services/files/FilesTestSupport.h"
#include "tests/support/FileBytes.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using filestest::Path;

constexpr int cols = 3;
constexpr int recordCount = 2;

QString titleText(int r, int c) { return QStringLiteral("TTL%1.%2").arg(r).arg(c); }
QString recordText(int r, int c) { return QStringLiteral("REC%1.%2").arg(r).arg(c); }
QString footerText(int k, int c) { return QStringLiteral("FTR%1.%2").arg(k).arg(c); }

// Title rows over two records over footer rows.
void build(TExStringGrid& g, int titles, int footers)
{
    g.SetColCount(cols);
    g.SetRowCount(titles + recordCount + footers);
    g.SetFixedCols(0);
    g.SetFixedRows(titles);
    g.SetFixedFooters(footers);
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < titles; ++r)
            g.SetCells(c, r, titleText(r, c));
        for (int r = 0; r < recordCount; ++r)
            g.SetCells(c, titles + r, recordText(r, c));
        for (int k = 0; k < footers; ++k)
            g.SetCells(c, titles + recordCount + k, footerText(k, c));
    }
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The title lines alone as a file with the fixed cells saved holds them.
QByteArray titleLines(int titles)
{
    QByteArray text;
    for (int r = 0; r < titles; ++r) {
        QStringList cells;
        for (int c = 0; c < cols; ++c)
            cells << titleText(r, c);
        text += cells.join(u',').toLatin1() + "\r\n";
    }
    return text;
}

// The states a user leaves the records in; whether the records are shown.
struct State {
    const char* name;
    bool recordsShown;
    std::function<void(TExStringGrid&, int titles)> reach;
};
const State states[] = {
    {"records shown", true, [](TExStringGrid&, int) {}},
    {"hidden by hand", false, [](TExStringGrid& g, int titles) { g.HideRows(titles, titles + recordCount - 1); }},
    {"filtered out", false,
     [](TExStringGrid& g, int) {
         g.Filter()->ColumnFilter(1)->SetCondition(QStringLiteral("none"));
         g.SetFilterActive(true);
     }},
    {"removed", false, [](TExStringGrid& g, int titles) { g.RemoveRows(titles, recordCount); }},
    {"file of title lines loaded", false,
     [](TExStringGrid& g, int titles) {
         writeFile(Path("titles.csv"), titleLines(titles));
         g.LoadFromCSV(Path("titles.csv"));
     }},
};

// What each save kind writes, as text to search; and what else it must
// hold where it writes the fixed cells.
struct SaveKind {
    const char* name;
    std::function<QByteArray(TExStringGrid&)> save;
    std::function<void(const QByteArray&)> withFixedCells = [](const QByteArray&) {};
};

// The first title row heads an HTML table: once, as the table's first row,
// in the fixed cells' colour of a heading, whether records are shown or not.
void headedByTheFirstTitleRow(const QByteArray& html)
{
    const QString text = QString::fromLatin1(html);
    EXPECT_EQ(text.count(titleText(0, 0)), 1) << html.constData();
    const qsizetype firstRow = text.indexOf(QStringLiteral("<TR>"));
    const qsizetype title = text.indexOf(titleText(0, 0));
    EXPECT_TRUE(firstRow >= 0 && firstRow < title && title < text.indexOf(QStringLiteral("</TR>"), firstRow))
        << html.constData();
    const QRegularExpressionMatch cell =
        QRegularExpression(QStringLiteral("<TD class=\"(c\\d+)\"[^>]*>") + titleText(0, 0)).match(text);
    ASSERT_TRUE(cell.hasMatch()) << html.constData();
    EXPECT_TRUE(text.contains(u'.' + cell.captured(1) + QStringLiteral(" {background-color: #D4D0C8;")))
        << html.constData();
}

QByteArray fileOf(const char* name, const std::function<void(const QString&)>& save)
{
    const QString path = Path(name);
    QFile::remove(path);
    save(path);
    return testsupport::ReadFileBytes(path);
}

// A binary stream holds its texts as UTF-16: searched as Latin-1 again.
QByteArray latinOfUtf16(const QByteArray& bytes)
{
    QByteArray text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += bytes[i + 1] == '\0' ? bytes[i] : '?';
    return text + '|' + bytes;
}

// The text of a document's body, where the grid's table stands.
QByteArray documentBody(const QString& path)
{
    return platform::office::ZipReader(path).Read(QStringLiteral("word/document.xml"));
}

// A document the grid's table is appended to: one written first by a grid
// of empty cells.
QByteArray appendedDocument(TExStringGrid& g)
{
    const QString path = Path("s-appended.docx");
    QFile::remove(path);
    TExStringGrid().SaveToDOC(path);
    g.AppendToDoc(path, QString());
    return documentBody(path);
}

const SaveKind saveKinds[] = {
    {"CSV", [](TExStringGrid& g) { return fileOf("s.csv", [&](const QString& p) { g.SaveToCSV(p); }); }},
    {"grid text file", [](TExStringGrid& g) { return fileOf("s.txt", [&](const QString& p) { g.SaveToFile(p); }); }},
    {"grid text stream",
     [](TExStringGrid& g) {
         QBuffer b;
         b.open(QIODevice::WriteOnly);
         g.SaveToStream(b);
         return latinOfUtf16(b.data());
     }},
    {"fixed width",
     [](TExStringGrid& g) {
         return fileOf("s.fix", [&](const QString& p) {
             TIntList positions(0, 0);
             g.SaveToFixed(p, positions);
         });
     }},
    {"XML", [](TExStringGrid& g) { return fileOf("s.xml", [&](const QString& p) { g.SaveToXML(p, "list", "rec", nullptr); }); }},
    {"aligned text", [](TExStringGrid& g) { return fileOf("s.asc", [&](const QString& p) { g.SaveToASCII(p); }); }},
    {"HTML", [](TExStringGrid& g) { return g.SaveToHTMLString(testsupport::TestFolder()).toLatin1(); },
     headedByTheFirstTitleRow},
    {"binary stream",
     [](TExStringGrid& g) {
         QBuffer b;
         b.open(QIODevice::WriteOnly);
         g.SaveToBinStream(b);
         return latinOfUtf16(b.data());
     }},
    {"document",
     [](TExStringGrid& g) {
         const QString path = Path("s.docx");
         QFile::remove(path);
         g.SaveToDOC(path);
         return documentBody(path);
     }},
    {"document appended to", appendedDocument},
    {"clipboard",
     [](TExStringGrid& g) {
         platform::ClearClipboard();
         g.CopyToClipBoard();
         return platform::ClipboardText().toLatin1();
     }},
};

bool holdsAny(const QByteArray& text, const char* prefix) { return text.contains(prefix); }

} // namespace

// Every save kind, 1 to 3 title rows over 0 to 2 footer rows, in each state:
// without the fixed cells a save writes the shown records and nothing of the
// title and footer rows (with every record hidden, removed or never loaded,
// nothing at all, never the title row as a record); with them the same grid
// writes its title and footer rows too, so that the search sees them. The
// documents (saved, and appended to) write no table where no record is shown.
TEST(ExGridSaveRange, WithoutTheFixedCellsEverySaveWritesTheRecordsAlone)
{
    for (const SaveKind& kind : saveKinds)
        for (int titles = 1; titles <= 3; ++titles)
            for (int footers = 0; footers <= 2; ++footers)
                for (const State& state : states) {
                    SCOPED_TRACE(testing::Message() << kind.name << ", " << titles << " title rows, " << footers
                                                    << " footer rows, " << state.name);
                    TExStringGrid g;
                    build(g, titles, footers);
                    state.reach(g, titles);
                    g.SetSaveFixedCells(false);
                    const QByteArray records = kind.save(g);
                    EXPECT_FALSE(holdsAny(records, "TTL")) << records.constData();
                    EXPECT_FALSE(holdsAny(records, "FTR")) << records.constData();
                    EXPECT_EQ(records.contains("REC0.0") && records.contains("REC1.2"), state.recordsShown)
                        << records.constData();
                    if (!state.recordsShown) {
                        EXPECT_FALSE(holdsAny(records, "REC")) << records.constData();
                    }

                    g.SetSaveFixedCells(true);
                    const QByteArray whole = kind.save(g);
                    EXPECT_TRUE(whole.contains(titleText(titles - 1, cols - 1).toLatin1())) << whole.constData();
                    EXPECT_EQ(whole.contains(footerText(footers - 1, cols - 1).toLatin1()), footers > 0)
                        << whole.constData();
                    kind.withFixedCells(whole);
                }
}

// A grid left without records (every record removed, or a file of its title
// lines loaded) keeps its title rows for a load of records without the fixed
// cells: the records go below the title rows, which keep their texts, and
// the grid's fixed rows are its title rows again.
TEST(ExGridSaveRange, ALoadIntoAGridWithoutRecordsPutsTheRecordsBelowTheTitleRows)
{
    writeFile(Path("records.csv"), "a,1,x\r\nb,2,y\r\n");
    for (int titles = 1; titles <= 3; ++titles)
        for (const State& state : states) {
            if (state.recordsShown)
                continue;
            SCOPED_TRACE(testing::Message() << titles << " title rows, " << state.name);
            TExStringGrid g;
            build(g, titles, 0);
            state.reach(g, titles);
            g.SetSaveFixedCells(false);
            g.LoadFromCSV(Path("records.csv"));
            g.UnHideRowsAll();
            g.SetFilterActive(false);
            ASSERT_EQ(g.RowCount(), titles + 2);
            EXPECT_EQ(g.FixedRows(), titles);
            for (int r = 0; r < titles; ++r)
                for (int c = 0; c < cols; ++c)
                    EXPECT_EQ(g.Cells(c, r), titleText(r, c));
            EXPECT_EQ(g.Cells(0, titles), "a");
            EXPECT_EQ(g.Cells(2, titles + 1), "y");
        }
}
