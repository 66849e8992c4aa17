// What the three CANopen editors share: a fresh OK writes the empty file,
// a file saved, shown and saved again is byte-identical, the row buttons
// keep no Enable column, and a row copied in one table does not paste into
// the other.

#include "app/tables/fieldbus/canopen/USet_PDO_Access.h"
#include "app/tables/fieldbus/canopen/USet_SDO_Client_Access.h"
#include "app/tables/fieldbus/canopen/USet_SDO_Server_Access.h"
#include "tests/app/tables/fieldbus/canopen/CANopenEditorFixture.h"

namespace {

// Traits for the typed tests below: the editor, its path global by reference so that Start can set
// it, the file's name, the text of an empty file, and passing rows for the first and the second
// table, with cells from column 1 on.
struct PDOTable {
    using Editor = TFSet_PDO_Access;
    static QString& Path() { return File_PDO_CANopen; }
    static constexpr const char* File = "PDO_CANopen.xml";
    static constexpr const char* Empty =
        "<PDO_CANopen><Receive_PDO/><Transmit_PDO/></PDO_CANopen><!--SW_VERSION = 1.000-->";
    static QList<QStringList> First()
    {
        // Identifiers are given in two hexadecimal spellings, 0x and $, and must be saved as
        // typed. The second cell counts the bytes: 2 goes with two filled cells, 8 with all eight.
        // The comment cell needs XML escaping.
        return {{"0x201", "2", "0", "1", "", "", "", "", "", "", "100", "a & <b>"},
                {"$7FF", "8", "0", "1", "2", "3", "4", "5", "6", "7", "0", ""}};
    }
    // a box typed empty is written unticked, "N"
    static QList<QStringList> Second() { return {{"x181", "1", "1499", "", "", "", "", "", "", "", "10", "N", "t"}}; }
};

struct SDOClientTable {
    using Editor = TFSet_SDO_Client_Access;
    static QString& Path() { return File_SDO_Client_CANopen; }
    static constexpr const char* File = "SDO_Client_CANopen.xml";
    static constexpr const char* Empty =
        "<SDO_Client_CANopen><SDO_Read/><SDO_Write/></SDO_Client_CANopen><!--SW_VERSION = 1.000-->";
    static QList<QStringList> First() { return {{"1", "0x1000", "0", "2", "1", "0", "1", "", "", "\"quoted\""}}; }
    static QList<QStringList> Second()
    {
        // Rows of the second table have one more cell than those of the first, the N box before
        // the bytes. The index 4096 is decimal, accepted beside the hexadecimal form.
        return {{"2", "0x2000", "1", "1", "0", "N", "3", "", "", "", ""}, {"3", "4096", "2", "4", "5", "N", "1", "2", "3", "4", "m"}};
    }
};

struct SDOServerTable {
    using Editor = TFSet_SDO_Server_Access;
    static QString& Path() { return File_SDO_Server_CANopen; }
    static constexpr const char* File = "SDO_Server_CANopen.xml";
    static constexpr const char* Empty =
        "<SDO_Server_CANopen><SDO_Read/><SDO_Write/></SDO_Server_CANopen><!--SW_VERSION = 1.000-->";
    static QList<QStringList> First() { return {{"0x2000", "1", "1", "0", "", "", "", "r"}}; }
    // The third cell is the number of bytes and matches the filled cells after it: 2 goes with 0
    // and 1, and 4 with 1 to 4.
    static QList<QStringList> Second() { return {{"0x2000", "2", "2", "0", "1", "", "", "w"}, {"0x5FFF", "255", "4", "1", "2", "3", "4", ""}}; }
};

template <class Traits>
class CANopenEditors : public CANopenEditorTest<typename Traits::Editor> {
protected:
    // Fills the path global and creates the editor before each test; the four tests run for each
    // of the three editors.
    void SetUp() override { this->Start(Traits::Path(), Traits::File); }
};

using CANopenTableTypes = ::testing::Types<PDOTable, SDOClientTable, SDOServerTable>;
TYPED_TEST_SUITE(CANopenEditors, CANopenTableTypes);

TYPED_TEST(CANopenEditors, AFreshOkWritesTheRootTheCommentAndTwoEmptySections)
{
    // The window must close with mrOk on untouched tables; the rows already carry their numbers in
    // column 0.
    EXPECT_EQ(this->Open([&] {
        for (TExColumnGrid* grid : {this->editor->sga(), this->editor->sgb()}) {
            EXPECT_EQ(grid->AllCells(0, 7), "7");
            EXPECT_EQ(grid->AllCells(1, 1), ""); // no Enable column
        }
        this->editor->Btn_OK->Click();
    }),
              mrOk);
    EXPECT_EQ(this->Read(this->path).toStdString(), TypeParam::Empty);
    EXPECT_EQ(this->seams->Messages(), QStringList());
}

TYPED_TEST(CANopenEditors, SaveShowSaveIsByteIdentical)
{
    EXPECT_EQ(this->PressOK(TypeParam::First(), TypeParam::Second(), false), QStringList());
    const QByteArray saved = this->Read(this->path).toUtf8();
    // Guards the comparison at the end: two files without rows would be equal as well.
    ASSERT_TRUE(saved.contains("<row "));
    EXPECT_EQ(this->Open([&] {
        // Checks what was loaded before OK writes it again, so that a loss on loading is seen by
        // itself.
        EXPECT_EQ(this->RowOf(this->editor->sgb(), 1, this->editor->sgb()->ColCount()), TypeParam::Second()[0]);
        EXPECT_EQ(this->editor->UsedRows(0), TypeParam::First().size());
        this->editor->Btn_OK->Click();
    }),
              mrOk);
    EXPECT_EQ(this->Read(this->path).toUtf8(), saved);
}

TYPED_TEST(CANopenEditors, RowButtonsKeepNoEnableColumnAndCopiesStayInTheirTable)
{
    auto& e = *this->editor;
    this->Open([&] {
        this->Fill(e.sga(), 1, TypeParam::First()[0]);
        this->Fill(e.sga(), 2, TypeParam::First()[0]);
        // Both rows start out the same, so the second is marked to show where it moves.
        e.sga()->SetAllCells(1, 2, "second");
        e.sga()->FocusCell(2, 1);
        // The empty row goes in at the focused row 1, which pushes the marked row from 2 to 3.
        e.Btn_InsRow->Click();
        EXPECT_EQ(this->RowOf(e.sga(), 1, e.sga()->ColCount()).join(QString()), QString());
        EXPECT_EQ(e.sga()->AllCells(1, 3), "second");
        // The delete button asks first, so the answer is lined up before the click.
        this->seams->AnswerMessage(mrYes);
        e.Btn_DelRow->Click();
        EXPECT_EQ(this->seams->Messages().last(), "Are you sure to delete the Row number 1");
        // The marked row is back at 2, while the numbers in column 0 stay with their places and do
        // not move with the cells.
        EXPECT_EQ(e.sga()->AllCells(1, 2), "second");
        EXPECT_EQ(e.sga()->AllCells(0, 2), "2");

        // Copies from the first table; the paste into the second must then be refused with a box,
        // whose answer is lined up before the click, and must leave the target row empty.
        e.Btn_CopyRow->Click();
        e.PageControl->SetActivePageIndex(1);
        e.sgb()->FocusCell(2, 1);
        this->seams->AnswerMessage(mrOk);
        e.Btn_PasteRow->Click();
        EXPECT_EQ(this->seams->Messages().last(), "Error!!! Copy a valid row before Paste it");
        EXPECT_EQ(e.sgb()->AllCells(1, 1), "");

        // the editors' Delete_Row is the button's, on any grid
        this->Fill(e.sgb(), 1, TypeParam::Second()[0]);
        // Called directly, with no answer lined up. The only filled row is cleared and its place
        // keeps the number 1.
        e.Delete_Row(1, e.sgb());
        EXPECT_EQ(e.sgb()->AllCells(1, 1), "");
        EXPECT_EQ(e.sgb()->AllCells(0, 1), "1");
    });
}

TYPED_TEST(CANopenEditors, EveryShowingStartsOnTheFirstPageWithTheDataArrayOf1500)
{
    auto& e = *this->editor;
    // Other values and the second page are set before the showing, so the checks inside pass only
    // if opening the editor resets them.
    e.PROFINET_NByte_IN = 10;
    e.PROFINET_NByte_OUT = 20;
    e.PageControl->SetActivePageIndex(1);
    this->Open([&] {
        EXPECT_EQ(e.PageControl->ActivePageIndex(), 0);
        EXPECT_EQ(e.PROFINET_NByte_IN, 1500);
        EXPECT_EQ(e.PROFINET_NByte_OUT, 1500);
        EXPECT_EQ(e.sga()->RowHeights(1), 21);
    });
}

} // namespace
