// Check boxes whose cells hold no text save their state as the check texts,
// through every writer, and those texts load back to the same states.

#include "grid/engine/ExGrid.h"
#include "tests/grid/services/files/FilesTestSupport.h"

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
