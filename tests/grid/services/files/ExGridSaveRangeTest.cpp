// The rows every save writes: without the fixed cells the records and only
// the records, never a title or footer row, in every state a user leaves a
// grid in (records shown, hidden by hand, filtered out, removed, or a file
// of title lines loaded); with the fixed cells the title and footer rows too.
// And a load without the fixed cells puts its records below the title rows
// in those states.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "platform/ui/window/Clipboard.h"
#include "tests/grid/services/files/FilesTestSupport.h"
#include "tests/support/FileBytes.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>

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

// What each save kind writes, as text to search.
struct SaveKind {
    const char* name;
    std::function<QByteArray(TExStringGrid&)> save;
};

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
    {"HTML", [](TExStringGrid& g) { return g.SaveToHTMLString(testsupport::TestFolder()).toLatin1(); }},
    {"binary stream",
     [](TExStringGrid& g) {
         QBuffer b;
         b.open(QIODevice::WriteOnly);
         g.SaveToBinStream(b);
         return latinOfUtf16(b.data());
     }},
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
// writes its title and footer rows too, so that the search sees them.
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
