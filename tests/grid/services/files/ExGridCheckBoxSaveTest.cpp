// Check boxes whose cells hold no text save their state as the check texts,
// through every writer, and those texts load back to the same states.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "platform/ui/window/Clipboard.h"
#include "tests/grid/services/files/FilesTestSupport.h"

#include <QtCore/QMap>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <functional>

using filestest::FillRows;
using filestest::Path;

namespace {

// Row 0 names the boxes of row 1: two plain boxes and three tri-state ones,
// all with empty texts; a last cell keeps its own text.
void boxGrid(TExStringGrid& grid)
{
    FillRows(grid, {{"on", "off", "tri on", "tri grey", "tri off", "text"}, {"", "", "", "", "", "kept"}});
    grid.AddCheckBox(0, 1, true, false);
    grid.AddCheckBox(1, 1, false, false);
    grid.AddCheckBox(2, 1, cbChecked);
    grid.AddCheckBox(3, 1, cbGrayed);
    grid.AddCheckBox(4, 1, cbUnchecked);
}

} // namespace

TEST(ExGridCheckBoxSave, EmptyBoxesSaveTheirStateAndLoadItBack)
{
    const struct Writer {
        const char* name;
        const char* file;
        std::function<void(TExStringGrid&, const QString&)> save;
        std::function<void(TExStringGrid&, const QString&)> load;
    } writers[] = {
        {"delimited", "boxes.csv", [](TExStringGrid& g, const QString& f) { g.SaveToCSV(f); },
         [](TExStringGrid& g, const QString& f) { g.LoadFromCSV(f); }},
        {"XML", "boxes.xml", [](TExStringGrid& g, const QString& f) { g.SaveToXML(f, "list", "row", nullptr, true); },
         [](TExStringGrid& g, const QString& f) { g.LoadFromXML(f); }},
        {"workbook", "boxes.xlsx", [](TExStringGrid& g, const QString& f) { g.SaveToXLS(f); },
         [](TExStringGrid& g, const QString& f) { g.LoadFromXLS(f); }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        TExStringGrid saved;
        boxGrid(saved);
        saved.SetCheckTrue(QStringLiteral("yes"));
        saved.SetCheckFalse(QStringLiteral("no"));
        w.save(saved, Path(w.file));

        TExStringGrid loaded;
        loaded.SetCheckTrue(QStringLiteral("yes"));
        loaded.SetCheckFalse(QStringLiteral("no"));
        loaded.SetFixedRows(0);
        loaded.SetFixedCols(0);
        w.load(loaded, Path(w.file));
        const QString expected[] = {"yes", "no", "yes", "no", "no", "kept"};
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(loaded.Cells(c, 1), expected[c]) << c;
        // as data check boxes the loaded texts give the boxes' states again
        for (int c = 0; c < 5; ++c) {
            loaded.AddCheckBox(c, 1, false, true);
            bool state = true;
            ASSERT_TRUE(loaded.GetCheckBoxState(c, 1, state));
            EXPECT_EQ(state, c == 0 || c == 2) << c;
        }
    }
}

TEST(ExGridCheckBoxSave, ATextOrAnotherCellKindSavesAsItStands)
{
    TExStringGrid grid;
    FillRows(grid, {{"mine", "", ""}});
    grid.AddCheckBox(0, 0, true, false);
    grid.AddRadioButton(1, 0);
    grid.OnGetCheckTrue = [](TObject*, int ACol, int, QString& Value) { Value = QStringLiteral("col %1").arg(ACol); };
    QString text;
    grid.GetCellSaveText(0, 0, text);
    EXPECT_EQ(text, "mine");
    grid.SetCells(0, 0, QString());
    grid.GetCellSaveText(0, 0, text);
    EXPECT_EQ(text, "col 0") << "the check-true event answers";
    grid.GetCellSaveText(1, 0, text);
    EXPECT_EQ(text, "");
    grid.GetCellSaveText(2, 0, text);
    EXPECT_EQ(text, "");
}

namespace {

// A header row and the rows r1..r5 named in column 0, with an empty plain
// check box in column 1 (checked as in Checked) and a number in column 2:
// 5, 1, 2, 6, 7, so that a filter "> 4" hides r2 and r3 as the other ways do.
const bool Checked[] = {false, true, true, false, true};

void hiddenBoxGrid(TExStringGrid& grid)
{
    FillRows(grid, {{"name", "box", "value"},
                    {"r1", "", "5"},
                    {"r2", "", "1"},
                    {"r3", "", "2"},
                    {"r4", "", "6"},
                    {"r5", "", "7"}});
    grid.SetFixedRows(1);
    for (int r = 1; r <= 5; ++r)
        grid.AddCheckBox(1, r, Checked[r - 1], false);
}

// The saved box text of each named row of a loaded grid or of copied lines.
QMap<QString, QString> savedBoxes(const QList<QStringList>& rows)
{
    QMap<QString, QString> boxes;
    for (const QStringList& row : rows)
        if (row.size() > 1 && row[0].startsWith(u'r'))
            boxes.insert(row[0], row[1]);
    return boxes;
}

QList<QStringList> gridRows(TExStringGrid& grid)
{
    QList<QStringList> rows;
    for (int r = 0; r < grid.RowCount(); ++r)
        rows << QStringList{grid.Cells(0, r), grid.Cells(1, r)};
    return rows;
}

} // namespace

// Rows hidden before the shown ones, by a filter, HideRows, HideRowsEx or a
// contracted node: each shown box saves its own state, through the save text,
// every file writer and the clipboard, and loads back to it.
TEST(ExGridCheckBoxSave, ShownRowsSaveTheirOwnStates)
{
    const struct Hiding {
        const char* name;
        std::function<void(TExStringGrid&)> hide;
    } hidings[] = {
        {"filter",
         [](TExStringGrid& g) {
             g.Filter()->ColumnFilter(2)->SetCondition(QStringLiteral(">4"));
             g.SetFilterActive(true);
         }},
        {"HideRows", [](TExStringGrid& g) { g.HideRows(2, 3); }},
        {"HideRowsEx", [](TExStringGrid& g) { g.HideRowsEx(2, 3); }},
        {"contracted node",
         [](TExStringGrid& g) {
             g.AddNode(1, 3);
             g.ContractNode(1);
         }},
        {"filter beside a hidden column",
         [](TExStringGrid& g) {
             g.Filter()->ColumnFilter(2)->SetCondition(QStringLiteral(">4"));
             g.SetFilterActive(true);
             g.HideColumn(2);
         }},
    };
    using Save = std::function<QList<QStringList>(TExStringGrid&)>;
    // each writer saves the grid and gives back the rows a grid loads from it
    const auto throughFile = [](const char* file, std::function<void(TExStringGrid&, const QString&)> save,
                                std::function<void(TExStringGrid&, const QString&)> load) {
        return Save([=](TExStringGrid& g) {
            save(g, Path(file));
            TExStringGrid loaded;
            loaded.SetFixedRows(0);
            loaded.SetFixedCols(0);
            load(loaded, Path(file));
            return gridRows(loaded);
        });
    };
    const struct Writer {
        const char* name;
        Save save;
    } writers[] = {
        {"save text",
         [](TExStringGrid& g) {
             QList<QStringList> rows;
             for (int r = 0; r < g.RowCount(); ++r) {
                 QString name;
                 QString box;
                 g.GetCellSaveText(0, r, name);
                 g.GetCellSaveText(1, r, box);
                 rows << QStringList{name, box};
             }
             return rows;
         }},
        {"delimited", throughFile("shown.csv", [](TExStringGrid& g, const QString& f) { g.SaveToCSV(f); },
                                  [](TExStringGrid& g, const QString& f) { g.LoadFromCSV(f); })},
        {"XML",
         throughFile("shown.xml",
                     [](TExStringGrid& g, const QString& f) { g.SaveToXML(f, "list", "row", nullptr, true); },
                     [](TExStringGrid& g, const QString& f) { g.LoadFromXML(f); })},
        {"workbook", throughFile("shown.xlsx", [](TExStringGrid& g, const QString& f) { g.SaveToXLS(f); },
                                 [](TExStringGrid& g, const QString& f) { g.LoadFromXLS(f); })},
        {"clipboard copy",
         [](TExStringGrid& g) {
             g.SetSelection(TGridRect{0, 1, 1, g.RowCount() - 1});
             g.CopySelectionToClipboard();
             QList<QStringList> rows;
             for (const QString& line : platform::ClipboardText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                 rows << line.split(u'\t');
             return rows;
         }},
    };
    const QMap<QString, QString> expected{{"r1", "N"}, {"r4", "N"}, {"r5", "Y"}};
    // a file keeps the rows a contracted node holds, each with its own state
    const QMap<QString, QString> everyRow{{"r1", "N"}, {"r2", "Y"}, {"r3", "Y"}, {"r4", "N"}, {"r5", "Y"}};
    for (const Hiding& h : hidings) {
        for (const Writer& w : writers) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(h.name, w.name).toStdString());
            TExStringGrid grid;
            hiddenBoxGrid(grid);
            h.hide(grid);
            ASSERT_EQ(grid.RowCount(), 4);
            const QMap<QString, QString> saved = savedBoxes(w.save(grid));
            const bool file = QByteArray(w.name) != "save text" && QByteArray(w.name) != "clipboard copy";
            EXPECT_EQ(saved, file && QByteArray(h.name) == "contracted node" ? everyRow : expected);
            // loaded as data check boxes, the texts give each row its state
            TExStringGrid loaded;
            FillRows(loaded, {{"", ""}});
            loaded.SetRowCount(int(saved.size()));
            int r = 0;
            for (auto it = saved.begin(); it != saved.end(); ++it, ++r) {
                loaded.SetCells(1, r, it.value());
                loaded.AddCheckBox(1, r, false, true);
                bool state = false;
                ASSERT_TRUE(loaded.GetCheckBoxState(1, r, state));
                EXPECT_EQ(state, Checked[it.key().mid(1).toInt() - 1]) << it.key().toStdString();
            }
        }
    }
}
