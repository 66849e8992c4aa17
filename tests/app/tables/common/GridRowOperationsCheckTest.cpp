// The row operations of a plain string grid with real cell check boxes, on
// four data rows: number, box, two text columns; one cell read-only.

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/common/GridRowOperations.h"
#include "grid/engine/ExGrid.h"
#include "platform/ui/window/ModalSeams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Tests compare whole rows as short strings, so a box, text or lock that fails to move with its
// row shows up in one comparison.
class CheckRowOperations : public ::testing::Test {
protected:
    void SetUp() override
    {
        Load_Default_Texts();
        // Both clipboards are globals that outlive the fixture; a copy left by an earlier test
        // would change what a paste does here.
        Row_Clipboard.Clear();
        Row_Clipboard_Checks.clear();
        grid = std::make_unique<TExStringGrid>();
        grid->SetColCount(4);
        // Row 0 is the header, which leaves data rows 1 to 4.
        grid->SetRowCount(5);
        grid->Loaded();
        grid->AddCheckBoxColumn(1, false, false);
        for (int r = 1; r < 5; ++r)
            grid->SetAllCells(0, r, QString::number(r));
        // boxes: x ticked, . cleared; a text "!" at the end marks column 3 read-only
        Fill(1, "x", "a", "1");
        Fill(2, ".", "b", "2!");
        Fill(3, "x", "c", "3");
        Fill(4, ".", "d", "4");
    }

    // The mark is cut off before the text is stored: "2!" gives the text "2" and a lock. Without
    // the mark the lock is cleared, so a row can be filled again.
    void Fill(int r, const char* box, const QString& a, QString b)
    {
        grid->SetCheckBoxState(1, r, QLatin1String(box) == QLatin1String("x"));
        grid->SetAllCells(2, r, a);
        const bool locked = b.endsWith(u'!');
        grid->SetAllCells(3, r, locked ? b.chopped(1) : b);
        grid->CellProperties(3, r)->SetReadOnly(locked);
    }
    // Number, box, texts, and "!" after a read-only text cell.
    QString Row(int r)
    {
        // A cell that has lost its box gives "-", which keeps it apart from a cleared box. After
        // SetUp, row 2 reads "2|.|b|2!".
        bool state = false;
        const bool box = grid->GetCheckBoxState(1, r, state);
        QString row = grid->AllCells(0, r) + u'|' + (box ? (state ? u'x' : u'.') : u'-');
        for (int c = 2; c < 4; ++c) {
            row += u'|' + grid->AllCells(c, r);
            if (grid->HasCellProperties(c, r) && grid->CellProperties(c, r)->ReadOnly())
                row += u'!';
        }
        return row;
    }
    QStringList Rows()
    {
        QStringList rows;
        for (int r = 1; r < 5; ++r)
            rows << Row(r);
        return rows;
    }

    platform::ModalSeams seams;
    std::unique_ptr<TExStringGrid> grid;
};

TEST_F(CheckRowOperations, DeleteAndInsertMoveBoxesTextsAndLocksAndLeaveAnEditableRow)
{
    // Column 0 keeps 1 to 4 while the rest of the row moves. Deleting row 2 brings "c" and "d" up
    // and leaves row 4 as "4|x||", its box ticked because enable is true. Deleting row 1 takes the
    // lock of "2!" up to row 1, and the emptied last row has no lock.
    const struct {
        const char* operation;
        int row;
        bool enable;
        QStringList rows;
    } cases[] = {
        {"delete", 2, true, {"1|x|a|1", "2|x|c|3", "3|.|d|4", "4|x||"}},
        {"delete", 1, false, {"1|.|b|2!", "2|x|c|3", "3|.|d|4", "4|.||"}},
        {"delete", 4, true, {"1|x|a|1", "2|.|b|2!", "3|x|c|3", "4|x||"}},
        {"insert", 2, true, {"1|x|a|1", "2|x||", "3|.|b|2!", "4|x|c|3"}},
        {"insert", 1, false, {"1|.||", "2|x|a|1", "3|.|b|2!", "4|x|c|3"}},
        {"insert", 3, true, {"1|x|a|1", "2|.|b|2!", "3|x||", "4|x|c|3"}},
    };
    for (const auto& c : cases) {
        // Each case needs the original four rows again. The seams are not renewed, so messages
        // pile up and the check below looks at the last one.
        SetUp();
        SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(c.row));
        if (QLatin1String(c.operation) == QLatin1String("delete")) {
            Grid_Delete_Row_Check(c.row, grid.get(), c.enable);
        } else {
            // The answer is queued before the call because the question comes up inside it: row 4
            // holds "d", which every insert here would drop.
            seams.AnswerMessage(mrYes);
            EXPECT_TRUE(Grid_Insert_Row_Check(c.row, grid.get(), c.enable));
            EXPECT_EQ(seams.Messages().last(), Lang_Texts[1106]) << "the used last row is asked for";
        }
        EXPECT_EQ(Rows(), c.rows);
    }
}

TEST_F(CheckRowOperations, InsertKeepsEverythingWhenTheLostLastRowIsRefused)
{
    const QStringList before = Rows();
    seams.AnswerMessage(mrNo);
    EXPECT_FALSE(Grid_Insert_Row_Check(1, grid.get(), true));
    EXPECT_EQ(Rows(), before);
    Fill(4, "x", "", "");
    // No answer is queued for the next insert; the unchanged message count proves that it asked
    // nothing.
    const int asked = int(seams.Messages().size());
    EXPECT_TRUE(Grid_Insert_Row_Check(1, grid.get(), true)) << "a last row with only its box is free";
    EXPECT_EQ(seams.Messages().size(), asked);
}

TEST_F(CheckRowOperations, CopyAndPasteCarryTheBoxAsYOrN)
{
    Grid_Copy_Row_Check(grid.get(), 2);
    QStringList copied;
    for (int i = 0; i < Row_Clipboard.Count(); ++i)
        copied << Row_Clipboard[i];
    // The number column is left out, so index 0 is the box column. Row_Clipboard_Checks marks
    // which entries came from a box, which tells a box's "N" from a text "N".
    EXPECT_EQ(copied, QStringList({"N", "b", "2"}));
    EXPECT_EQ(Row_Clipboard_Checks, (QList<bool>{true, false, false}));
    Fill(4, "x", "", "");
    EXPECT_TRUE(Grid_Paste_Row_Check(grid.get(), 4, true)) << "a row with only its box is not in use";
    EXPECT_EQ(Row(4), "4|.|b|2") << "the lock is not copied";

    Grid_Copy_Row_Check(grid.get(), 1);
    // Row 4 now holds "b" and "2" from the first paste, so this one has to ask before it
    // overwrites them.
    seams.AnswerMessage(mrYes);
    EXPECT_TRUE(Grid_Paste_Row_Check(grid.get(), 4, true));
    EXPECT_EQ(seams.Messages().last(), Lang_Texts[1100]);
    EXPECT_EQ(Row(4), "4|x|a|1");
}

TEST_F(CheckRowOperations, PasteRefusesWithoutACopyOrOnAnotherLayoutAndAsksForABlank)
{
    seams.AnswerMessage(mrOk);
    // The third argument tells the paste whether a copy was made; false refuses it.
    EXPECT_FALSE(Grid_Paste_Row_Check(grid.get(), 4, false));
    EXPECT_EQ(seams.Messages().last(), Lang_Texts[1102]);
    Row_Clipboard.Clear();
    // Two entries do not fit the three columns after the number, so the paste is refused although
    // the third argument is true.
    Row_Clipboard.Add("Y");
    Row_Clipboard.Add("z");
    seams.AnswerMessage(mrOk);
    EXPECT_FALSE(Grid_Paste_Row_Check(grid.get(), 4, true));
    EXPECT_EQ(seams.Messages().last(), Lang_Texts[1101]);
    EXPECT_EQ(Row(4), "4|.|d|4");

    Grid_Copy_Row_Check(grid.get(), 1);
    Fill(4, ".", " ", "");
    seams.AnswerMessage(mrNo);
    EXPECT_FALSE(Grid_Paste_Row_Check(grid.get(), 4, true)) << "a blank counts as a text here";
    EXPECT_EQ(seams.Messages().last(), Lang_Texts[1100]);
    EXPECT_EQ(Row(4), "4|.| |");
}

} // namespace
