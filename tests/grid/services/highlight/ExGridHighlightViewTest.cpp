// Highlighting is a view of the user's texts: a save, a filter, a sort or a
// grouping run while it is on does what it does with it off. Each case runs
// the same act on two grids holding the same texts, one highlighted (or
// marked by the grid), and compares the results.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/objects/ExObjLists.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// id | kind | sub | qty | note: notes with the characters markup escapes,
// and texts that hold markup of their own (typed as they stand).
const std::vector<QStringList> records = {
    {QStringLiteral("#1"), QStringLiteral("A"), QStringLiteral("p"), QStringLiteral("10"), QStringLiteral("a&b n1")},
    {QStringLiteral("#2"), QStringLiteral("A"), QStringLiteral("q"), QStringLiteral("20"), QStringLiteral("n2 \"q\"")},
    {QStringLiteral("#3"), QStringLiteral("B"), QStringLiteral("p"), QStringLiteral("30"), QStringLiteral("x<y n3")},
    {QStringLiteral("#4"), QStringLiteral("A"), QStringLiteral("q"), QStringLiteral("40"), QStringLiteral("n4 R&amp;D")},
    {QStringLiteral("#5"), QStringLiteral("C"), QStringLiteral("p"), QStringLiteral("50"), QStringLiteral("<b>n5</b>")},
    {QStringLiteral("#6"), QStringLiteral("B"), QStringLiteral("q"), QStringLiteral("5"), QStringLiteral("n6 x>y")},
};

std::unique_ptr<TExStringGrid> recordGrid()
{
    auto grid = std::make_unique<TExStringGrid>();
    grid->SetColCount(5);
    grid->SetFixedCols(0);
    grid->SetRowCount(int(records.size()) + 1);
    grid->SetFixedRows(1);
    const QStringList captions = {QStringLiteral("id"), QStringLiteral("kind"), QStringLiteral("sub"),
                                  QStringLiteral("qty"), QStringLiteral("note")};
    for (int c = 0; c < 5; ++c)
        grid->SetCells(c, 0, captions[c]);
    for (int r = 0; r < int(records.size()); ++r)
        for (int c = 0; c < 5; ++c)
            grid->SetCells(c, r + 1, records[size_t(r)][c]);
    return grid;
}

// How the second grid is shown: the search bar's highlighting, or the grid's
// own marks; both are views.
enum class View { Highlight, Mark };

void showView(TExStringGrid& grid, View view, const QString& text)
{
    if (view == View::Highlight)
        grid.HilightInGrid(false, true, text);
    else
        grid.MarkInGrid(false, true, text);
}

QByteArray fileBytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct SaveCase {
    const char* format;
    std::function<void(TExStringGrid&, const QString&)> save;
};

const std::vector<SaveCase>& saveCases()
{
    static const std::vector<SaveCase> cases = {
        {"CSV", [](TExStringGrid& g, const QString& f) { g.SaveToCSV(f); }},
        {"CSV UTF-16", [](TExStringGrid& g, const QString& f) { g.SaveToCSV(f, true); }},
        {"bin", [](TExStringGrid& g, const QString& f) { g.SaveToBinFile(f); }},
        {"grid text", [](TExStringGrid& g, const QString& f) { g.SaveToFile(f); }},
        {"XML",
         [](TExStringGrid& g, const QString& f) {
             const QStringList fields = {QStringLiteral("id"), QStringLiteral("kind"), QStringLiteral("sub"),
                                         QStringLiteral("qty"), QStringLiteral("note")};
             g.SaveToXML(f, QStringLiteral("list"), QStringLiteral("rec"), &fields);
         }},
        {"HTML", [](TExStringGrid& g, const QString& f) { g.SaveToHTML(f); }},
        {"ASCII", [](TExStringGrid& g, const QString& f) { g.SaveToASCII(f); }},
        {"fixed width",
         [](TExStringGrid& g, const QString& f) {
             TIntList positions(-1, -1);
             for (int p : {0, 4, 10, 14, 20, 40})
                 positions.Add(p);
             g.SaveToFixed(f, positions);
         }},
    };
    return cases;
}

} // namespace

// A file holds the user's texts: what a save writes while the grid shows its
// highlighting or its marks is byte for byte what it writes without them,
// and texts holding markup or entities of their own go out as typed.
TEST(ExGridHighlightView, ASaveWritesTheUsersTextsInEveryFormat)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const View view : {View::Highlight, View::Mark})
        for (const SaveCase& each : saveCases()) {
            SCOPED_TRACE(std::string(each.format) + (view == View::Mark ? ", marked" : ", highlighted"));
            const QString plainFile = dir.filePath(QStringLiteral("plain"));
            const QString shownFile = dir.filePath(QStringLiteral("shown"));
            QFile::remove(plainFile);
            QFile::remove(shownFile);
            // one grid, saved before and while it shows the view
            const auto grid = recordGrid();
            each.save(*grid, plainFile);
            showView(*grid, view, QStringLiteral("n"));
            ASSERT_NE(grid->Cells(4, 1), records[0][4]) << "the view shows no markup";
            each.save(*grid, shownFile);
            const QByteArray expected = fileBytes(plainFile);
            ASSERT_FALSE(expected.isEmpty());
            EXPECT_EQ(fileBytes(shownFile).toStdString(), expected.toStdString());
        }
    // the plain save holds the texts as typed
    const auto grid = recordGrid();
    grid->HilightInGrid(false, true, QStringLiteral("n"));
    const QString csv = dir.filePath(QStringLiteral("records.csv"));
    grid->SaveToCSV(csv);
    const QByteArray text = fileBytes(csv);
    EXPECT_TRUE(text.contains("#1,A,p,10,a&b n1\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("#4,A,q,40,n4 R&amp;D\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("#5,C,p,50,<b>n5</b>\r\n")) << text.toStdString();
}

namespace {

std::vector<QString> shownIds(TExStringGrid& grid)
{
    // an identity ("#5") may show highlighted itself
    std::vector<QString> ids;
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
        ids.push_back(TExStringGrid::UnMarkText(TExStringGrid::UnHilightText(grid.Cells(0, r))));
    return ids;
}

struct ViewCase {
    const char* name;
    QString shown; // the highlighted text
    std::function<void(TExStringGrid&)> act;
};

} // namespace

// A filter, a sort and a grouping read the texts the user sees through the
// highlighting: the rows they leave, and their order, are those of the grid
// without it.
TEST(ExGridHighlightView, FiltersSortsAndGroupsReadTheUsersTexts)
{
    const auto filter = [](int column, const char* condition) {
        return [column, condition](TExStringGrid& g) {
            g.Filter()->ColumnFilter(column)->SetCondition(QString::fromUtf8(condition));
            g.SetFilterActive(true);
        };
    };
    const std::vector<ViewCase> cases = {
        {"note n2", QStringLiteral("n"), filter(4, "n2")},
        {"note =n2", QStringLiteral("n"), filter(4, "=n2")},
        {"note n*", QStringLiteral("n"), filter(4, "n*")},
        {"note a&b*", QStringLiteral("n"), filter(4, "a&b*")},
        {"qty <35", QStringLiteral("0"), filter(3, "<35")},
        {"kind A", QStringLiteral("A"), filter(1, "A")},
        {"qty ascending", QStringLiteral("5"), [](TExStringGrid& g) { g.Sort(3, sdAscending); }},
        {"qty descending", QStringLiteral("0"), [](TExStringGrid& g) { g.Sort(3, sdDescending); }},
        {"note ascending", QStringLiteral("n"), [](TExStringGrid& g) { g.Sort(4, sdAscending); }},
        {"kind grouped", QStringLiteral("A"), [](TExStringGrid& g) { g.Group(1); }},
    };
    for (const View view : {View::Highlight, View::Mark})
        for (const ViewCase& each : cases) {
            SCOPED_TRACE(std::string(each.name) + (view == View::Mark ? ", marked" : ", highlighted"));
            const auto plain = recordGrid();
            each.act(*plain);
            const auto shown = recordGrid();
            showView(*shown, view, each.shown);
            each.act(*shown);
            EXPECT_EQ(shownIds(*shown), shownIds(*plain));
        }
}

// Grouping with one record's value highlighted: the record stays in the
// group of its value.
TEST(ExGridHighlightView, OneHighlightedValueJoinsItsGroup)
{
    const auto plain = recordGrid();
    plain->Group(1);
    const auto shown = recordGrid();
    shown->HilightInCell(true, 1, 1, QStringLiteral("A"));
    ASSERT_NE(shown->Cells(1, 1), QStringLiteral("A"));
    shown->Group(1);
    EXPECT_EQ(shownIds(*shown), shownIds(*plain));
    shown->UnHilightInGrid(false);
    shown->UnGroup();
    plain->UnGroup();
    for (int r = 0; r < int(records.size()); ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(shown->Cells(c, shown->FixedRows() + r), plain->Cells(c, plain->FixedRows() + r))
                << "cell " << c << "," << r;
}
