// The DMX default values: the channel count read from the configuration at
// every showing, one "Row" per channel checked and written whatever it
// holds, and the counts a hand-edited configuration may carry.

#include "app/tables/fieldbus/dmx/UDMXDefVal.h"
#include "app/tables/fieldbus/dmx/UDMXDefValChecks.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/app/tables/fieldbus/FieldbusEditorFixture.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/MouseClicks.h"

namespace {

// Checks the DMX default value editor from the configuration file through the grid to the saved
// file. Channels writes the count, ShowAndOK shows the editor over a given file and confirms it,
// and the row builders give the text expected afterwards. Two tests call the count reader and the
// value check directly, with no window. The configuration must be written before a showing,
// because the number of rows is settled then.
QString RowsXml(int count, const QString& value = QStringLiteral("0"))
{
    QString rows;
    for (int i = 0; i < count; ++i)
        rows += QStringLiteral("<Row Default_Value=\"%1\" Mnemonic=\"\"/>").arg(value);
    return rows;
}

QString File(int count, const QString& value = QStringLiteral("0"))
{
    return "<DMX_Default_Values>" + RowsXml(count, value) + "</DMX_Default_Values><!--SW_VERSION = 1.000-->";
}

class DMXDefVal : public FieldbusEditorTest<TFDMXDefVal> {
protected:
    void SetUp() override { Start(File_DMX_Default_Values, "DMX_Default_Values.xml"); }

    void Channels(const QString& text)
    {
        Write(File_ParGen, "<Par_Gen><DMX_Num_Channels>" + text + "</DMX_Num_Channels></Par_Gen>");
    }
    // Shows the editor over `file` (none when empty) and presses OK at once.
    void ShowAndOK(const QString& file, int boxesAtShow = 0)
    {
        // An empty text writes nothing and removes nothing: a file already at the path is still
        // read.
        if (!file.isEmpty())
            Write(path, file);
        EXPECT_EQ(Open([&] { editor->Btn_OK->Click(); }, boxesAtShow), mrOk);
    }
};

TEST(DMXChannelCount, ReadFromTheConfiguration)
{
    Load_Default_Texts();
    const QString folder = testsupport::TestFolder();
    File_ParGen = folder + "/ParGen.xml";
    // 0x18 is 24, and blanks around the number are accepted. A missing file, another root element,
    // a missing or empty entry and text that is not XML all give 512 without a refusal. A number
    // outside the range, such as 0, -5 or 100000, also gives 512 but sets the flag; 65536 is still
    // accepted.
    const struct {
        const char* content; // nullptr: no file
        int count;
        bool refused;
    } cases[] = {
        {nullptr, 512, false},
        {"<Par_Gen><DMX_Num_Channels>24</DMX_Num_Channels></Par_Gen>", 24, false},
        {"<Other><DMX_Num_Channels> 0x18</DMX_Num_Channels></Other>", 512, false},
        {"<?xml version=\"1.0\"?><!-- c --><Par_Gen><DMX_Num_Channels> 0x18</DMX_Num_Channels></Par_Gen>", 24, false},
        {"<Par_Gen><DMX_Num_Channels>24 </DMX_Num_Channels></Par_Gen>", 24, false},
        {"<Par_Gen><DMX_Num_Channels></DMX_Num_Channels></Par_Gen>", 512, false},
        {"<Par_Gen><IP_1>10</IP_1></Par_Gen>", 512, false},
        {"<Par_Gen><DMX_Num_Channels>65536</DMX_Num_Channels></Par_Gen>", 65536, false},
        {"<Par_Gen><DMX_Num_Channels>0</DMX_Num_Channels></Par_Gen>", 512, true},
        {"<Par_Gen><DMX_Num_Channels>100000</DMX_Num_Channels></Par_Gen>", 512, true},
        {"<Par_Gen><DMX_Num_Channels>-5</DMX_Num_Channels></Par_Gen>", 512, true},
        {"no XML at all", 512, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "no file");
        // The folder is shared by all cases, so the previous file has to go before the case that
        // expects none.
        QFile::remove(File_ParGen);
        if (c.content) {
            QFile file(File_ParGen);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        // Starts as the opposite of the expected value, so the check fails if the function leaves
        // the flag unset.
        bool refused = !c.refused;
        EXPECT_EQ(DMX_Channel_Count(refused), c.count);
        EXPECT_EQ(refused, c.refused);
    }
}

TEST(DMXDefValChecks, EveryChannelIsAWholeNumberUpTo255)
{
    // The result is the row number of the first bad value, counted from 1, and 0 means that all
    // are good. Both 0x and $ mark hexadecimal: 0xFF is 255, the highest value allowed.
    EXPECT_EQ(DMX_First_Bad_Value({"0", "0xFF", "$10", " 7", "255"}), 0);
    EXPECT_EQ(DMX_First_Bad_Value({"0", "256"}), 2);
    // An empty value is a fault, not a zero.
    EXPECT_EQ(DMX_First_Bad_Value({"0", "1", ""}), 3);
    EXPECT_EQ(DMX_First_Bad_Value({"-1"}), 1);
    EXPECT_EQ(DMX_First_Bad_Value({"7 ", " 7 "}), 0) << "a blank at either end is taken";
    EXPECT_EQ(DMX_First_Bad_Value({"7.0"}), 1);
}

TEST_F(DMXDefVal, AFreshConfigurationWrites512ChannelsOfZero)
{
    Open([&] {
        TExColumnGrid* grid = editor->ACG_DMX_Def_Val();
        // 512 channels and the header row.
        EXPECT_EQ(grid->RowCount(), 513);
        EXPECT_EQ(grid->AllCells(0, 512), "512");
        EXPECT_EQ(Cells(0, 512), (QStringList{"0", ""}));
        // The rows follow from the channel count, and this editor has no buttons to delete or copy
        // them.
        EXPECT_EQ(editor->Btn_DelRow, nullptr);
        EXPECT_EQ(editor->Btn_CopyRow, nullptr);
        editor->Btn_OK->Click();
    });
    EXPECT_EQ(Read(path), File(512));
    EXPECT_EQ(seams->Messages(), QStringList());
}

TEST_F(DMXDefVal, TheCountOfTheConfigurationSetsTheRows)
{
    Channels("24");
    // 512 stored rows against 24 channels: the box at showing tells of the difference, and OK
    // keeps the first 24 rows.
    ShowAndOK(File(512, "7"), 1);
    EXPECT_EQ(seams->Messages(), QStringList{Lang_Texts[1256]});
    EXPECT_EQ(Read(path), File(24, "7"));

    Channels("600");
    // Growing needs no box: the 512 stored values stay, and channels 513 to 600 are filled with 0,
    // which makes 88 new rows.
    ShowAndOK(File(512, "7"));
    EXPECT_EQ(Read(path), "<DMX_Default_Values>" + RowsXml(512, "7") + RowsXml(88) + "</DMX_Default_Values>"
                              "<!--SW_VERSION = 1.000-->");
}

TEST_F(DMXDefVal, ACountOutsideTheRangeGives512WithAWarning)
{
    for (const QString& count : {QStringLiteral("0"), QStringLiteral("100000")}) {
        Channels(count);
        const int before = int(seams->Messages().size());
        ShowAndOK({}, 1);
        EXPECT_EQ(seams->Messages().mid(before), QStringList{Lang_Texts[4013]});
        EXPECT_EQ(Read(path), File(512));
        // The next count must also start without a file, or it would load the rows written for
        // this one.
        QFile::remove(path);
    }
}

TEST_F(DMXDefVal, ValuesTypedIntoTheGrid)
{
    const struct {
        int row;
        QString typed;
        QStringList shown;
    } cases[] = {
        {3, "0xFF", {}},
        {4, "256", {"Error row 4!! Default Value must be between 0 and 255"}},
    };
    for (const auto& c : cases) {
        CreateEditor(); // a fresh window per value
        // Saves a valid file first, so the value typed below is the only possible fault.
        EXPECT_EQ(PressOK({{{"1"}, {"2"}}}, false), QStringList());
        const int before = int(seams->Messages().size());
        Open([&] {
            editor->activateWindow();
            QApplication::processEvents();
            testsupport::TypeInCell(editor->ACG_DMX_Def_Val(), 1, c.row, c.typed);
            // The grid keeps the text as typed; 0xFF is not turned into 255.
            EXPECT_EQ(editor->ACG_DMX_Def_Val()->AllCells(1, c.row), c.typed);
            // An answer is queued only when a box is expected, so none is left over for a later
            // box.
            if (!c.shown.isEmpty())
                seams->AnswerMessage(mrOk);
            testsupport::Click(editor->Btn_OK);
            EXPECT_EQ(editor->IsModalShowing(), !c.shown.isEmpty());
        });
        EXPECT_EQ(seams->Messages().mid(before), c.shown);
    }
    // a cell emptied by the user fails with its row
    EXPECT_EQ(PressOK({{{"1"}, {""}}}, true), QStringList{"Error row 2!! Default Value must be between 0 and 255"});
}

} // namespace
