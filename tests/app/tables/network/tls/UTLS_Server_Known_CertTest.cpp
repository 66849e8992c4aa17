// The known TLS certificates on a plain string grid: ticked boxes at each
// showing, the Enable attribute from the box, multi-line certificates kept
// whole, and the row buttons with their boxes.

#include "app/tables/network/tls/UTLS_Server_Known_Cert.h"
#include "grid/engine/ExGrid.h"
#include "tests/app/tables/common/TableEditorFixture.h"

namespace {

// Drives the known-certificates editor from file to grid and back. SetUp names the XML file and
// creates the editor. A test may write that file first, then Open runs its callback while the
// editor shows, and there the grid is checked or changed and OK clicked. What was saved is read
// from the file after Open returns. The helpers keep one row layout: box in column 1, certificate
// in column 2, mnemonic in column 3, with data starting at row 1.
class TlsKnownCert : public TableEditorTest<TFTLS_Server_Known_Cert> {
protected:
    void SetUp() override
    {
        StartProject();
        File_TLS_Known_Cert = Path_Project + "/TLS_Known_Cert.xml";
        CreateEditor();
    }

    TExStringGrid* Grid() const { return editor->ESG(); }
    bool Ticked(int row) const
    {
        // The value starts as false, and EXPECT lets the function carry on to its return. ASSERT
        // can't be used here because it needs a function that returns void.
        bool state = false;
        EXPECT_TRUE(Grid()->GetCheckBoxState(1, row, state)) << "row " << row << " has its box";
        return state;
    }
    // Leaving out the mnemonic writes an empty text, so an earlier mnemonic in that row is
    // cleared.
    void SetRow(int row, bool ticked, const QString& certificate, const QString& mnemonic = {})
    {
        Grid()->SetCheckBoxState(1, row, ticked);
        Grid()->SetAllCells(2, row, certificate);
        Grid()->SetAllCells(3, row, mnemonic);
    }
};

TEST_F(TlsKnownCert, AFreshTableHasTenTickedRowsAndOkWritesRootAndCommentOnly)
{
    EXPECT_EQ(editor->ClientWidth(), 800);
    EXPECT_EQ(editor->Caption(), "Definition the list of Known Certificates");
    EXPECT_EQ(Open([&] {
                  // Eleven rows are the header in row 0 and the ten data rows that the loop below
                  // visits.
                  EXPECT_EQ(Grid()->RowCount(), 11);
                  EXPECT_EQ(Grid()->ColCount(), 4);
                  EXPECT_EQ(Grid()->Cells(2, 0), "Certificate");
                  EXPECT_EQ(Grid()->ColWidths(2), 500);
                  EXPECT_EQ(Grid()->RowHeights(10), 60);
                  EXPECT_EQ(Grid()->CellProperties(2, 3)->BrushColor(), TColor(0xFEFAE0));
                  EXPECT_EQ(Grid()->CellProperties(1, 3)->Alignment(), taCenter);
                  for (int r = 1; r <= 10; ++r) {
                      EXPECT_TRUE(Ticked(r));
                      EXPECT_EQ(Grid()->Cells(0, r), QString::number(r));
                  }
                  editor->Btn_OK->Click();
              }),
              mrOk);
    // The ten ticked boxes do not make rows worth saving: without a certificate in row 1 the list
    // is empty and the root closes itself.
    EXPECT_EQ(Read(File_TLS_Known_Cert).toStdString(), "<TLS_Server_Known_Cert/><!--SW_VERSION = 1.000-->");
}

// The box loads by the rule of every table's boxes ("Y" trimmed, in either
// case; a missing Enable is "Y"), so "n" and "0" show unticked as they are
// taken everywhere else, and OK writes the box shown.
TEST_F(TlsKnownCert, EnableIsWrittenFromTheBoxAndLoadsByTheRuleOfEveryTable)
{
    Write(File_TLS_Known_Cert, "<TLS_Server_Known_Cert><row Enable=\"n\" Certificate=\"a\"/>"
                               "<row Enable=\"0\" Certificate=\"b\"/><row Certificate=\"c\" Mnemonic=\"m\"/>"
                               "<row Enable=\"N\" Certificate=\"d\"/><row Enable=\" y\" Certificate=\"e\"/>"
                               "</TLS_Server_Known_Cert>");
    EXPECT_EQ(Open([&] {
                  EXPECT_FALSE(Ticked(1));
                  EXPECT_FALSE(Ticked(2));
                  EXPECT_TRUE(Ticked(3)) << "a missing Enable is ticked";
                  EXPECT_FALSE(Ticked(4));
                  EXPECT_TRUE(Ticked(5));
                  EXPECT_EQ(Grid()->Cells(3, 1), "") << "a missing Mnemonic is empty";
                  // Row 2 was loaded from "0". Ticking it here shows that the saved value follows
                  // the box and not the text that was read.
                  SetRow(2, true, "b");
                  editor->Btn_OK->Click();
              }),
              mrOk);
    // Saving evens out what was loaded: " y" comes back as "Y", "n" as "N", and a missing Mnemonic
    // as an empty attribute.
    EXPECT_EQ(Read(File_TLS_Known_Cert).toStdString(),
              "<TLS_Server_Known_Cert><row Enable=\"N\" Certificate=\"a\" Mnemonic=\"\"/>"
              "<row Enable=\"Y\" Certificate=\"b\" Mnemonic=\"\"/><row Enable=\"Y\" Certificate=\"c\" Mnemonic=\"m\"/>"
              "<row Enable=\"N\" Certificate=\"d\" Mnemonic=\"\"/><row Enable=\"Y\" Certificate=\"e\" Mnemonic=\"\"/>"
              "</TLS_Server_Known_Cert><!--SW_VERSION = 1.000-->");
}

TEST_F(TlsKnownCert, AMultiLineCertificateFixtureIsWrittenBackByteForByte)
{
    const QString fixture = Read(CONFIGURATOR_FIXTURES "/tables/TLS_Known_Cert.xml");
    // An empty fixture would leave nothing to compare, so the test stops here.
    ASSERT_FALSE(fixture.isEmpty());
    Write(File_TLS_Known_Cert, fixture);
    EXPECT_EQ(Open([&] {
                  EXPECT_TRUE(Grid()->Multilinecells());
                  // Two line breaks mean three lines held in one cell.
                  EXPECT_EQ(Grid()->Cells(2, 1).count(u'\n'), 2);
                  EXPECT_TRUE(Grid()->Cells(2, 1).startsWith("-----BEGIN CERTIFICATE-----\nMIIB"));
                  EXPECT_FALSE(Ticked(2));
                  // The blanks around the text stay, so the trimming used for Enable must not
                  // reach the certificate.
                  EXPECT_EQ(Grid()->Cells(2, 2), " second ");
                  editor->Btn_OK->Click();
              }),
              mrOk);
    // Nothing was edited before OK, so a lost line break, a trimmed blank or a reordered attribute
    // would show up as a difference.
    EXPECT_EQ(Read(File_TLS_Known_Cert).toStdString(), fixture.toStdString());
}

TEST_F(TlsKnownCert, ARowWithoutCertificateEndsTheListOnlyAfterTheUsersWord)
{
    Open([&] {
        SetRow(1, true, "a");
        // Row 2 is left without a certificate, so row 3 stands below a gap and would be lost on
        // saving.
        SetRow(3, true, "c");
        // The answer has to be set before the click, because the question is asked during it.
        // After No the editor stays open.
        seams->AnswerMessage(mrNo);
        editor->Btn_OK->Click();
        EXPECT_TRUE(editor->IsModalShowing());
        EXPECT_EQ(seams->Messages().last(), RowsBelowQuestion(2, "Certificate"));
        // The second click asks again, and Yes accepts the loss: "a" is saved and "c" is not.
        seams->AnswerMessage(mrYes);
        editor->Btn_OK->Click();
        EXPECT_FALSE(editor->IsModalShowing());
    });
    EXPECT_EQ(Read(File_TLS_Known_Cert).toStdString(),
              "<TLS_Server_Known_Cert><row Enable=\"Y\" Certificate=\"a\" Mnemonic=\"\"/></TLS_Server_Known_Cert>"
              "<!--SW_VERSION = 1.000-->");
}

TEST_F(TlsKnownCert, MoreFileRowsThanTheTableWarn)
{
    QString rows;
    // Eleven rows go into a table of ten. Row 10 still gets "c10", "c11" has no place, and a
    // single message reports it.
    for (int i = 1; i <= 11; ++i)
        rows += QString("<row Enable=\"Y\" Certificate=\"c%1\"/>").arg(i);
    Write(File_TLS_Known_Cert, "<TLS_Server_Known_Cert>" + rows + "</TLS_Server_Known_Cert>");
    Open([&] { EXPECT_EQ(Grid()->Cells(2, 10), "c10"); }, 1);
    EXPECT_EQ(seams->Messages(), QStringList{Lang_Texts[1256]});
}

TEST_F(TlsKnownCert, RowButtonsCarryTheBoxesAndTheDeleteQuestionNamesTheRow)
{
    Open([&] {
        SetRow(1, false, "a", "1");
        SetRow(2, true, "b", "2");
        SetRow(3, false, "c", "3");
        Grid()->FocusCell(1, 1);
        // The copy holds row 1: unticked, "a", "1". It has to outlast the deletion below, which
        // moves rows.
        editor->Btn_CopyRow->Click();
        Grid()->FocusCell(1, 2);
        seams->AnswerMessage(mrYes);
        editor->Btn_DelRow->Click();
        EXPECT_EQ(seams->Messages().last(), "Are you sure to delete the Row number 2");
        // Row 3 moved up into row 2 with its unticked box. The deleted row had been ticked, so a
        // box left behind would be noticed.
        EXPECT_FALSE(Ticked(2));
        EXPECT_EQ(Grid()->Cells(2, 2), "c");
        EXPECT_TRUE(Ticked(10)) << "the emptied last row has its Enable box ticked";
        Grid()->FocusCell(1, 3);
        editor->Btn_PasteRow->Click();
        // After the deletion row 3 was an empty row, so both "a" and the cleared box come from the
        // copy.
        EXPECT_FALSE(Ticked(3)) << "the copied box";
        EXPECT_EQ(Grid()->Cells(2, 3), "a");
        editor->Btn_InsRow->Click();
        // The new row takes the focused place, ticked and empty, and pushes the pasted row down
        // from 3 to 4.
        EXPECT_TRUE(Ticked(3));
        EXPECT_EQ(Grid()->Cells(2, 3), "");
        EXPECT_EQ(Grid()->Cells(2, 4), "a");
    });
}

TEST_F(TlsKnownCert, TheHeaderHintsComeFromTheHintList)
{
    QString hint;
    editor->GridHint(Grid(), 0, 2, hint);
    EXPECT_EQ(hint, "Insert the TLS Certificate");
    // The variable still holds the header's hint, so the empty result shows that the call clears
    // it for a data row.
    editor->GridHint(Grid(), 1, 2, hint);
    EXPECT_EQ(hint, "");
}

} // namespace
