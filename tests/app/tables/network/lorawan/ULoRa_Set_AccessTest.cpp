// The LoRaWAN access editor: its FPort modes, its checks, its file and the
// sound behaviours of the editor frame.

#include "tests/app/tables/network/lorawan/LoRaAccessFixture.h"

#include "app/shell/buttons/WindowButtons.h"
#include "app/tables/common/GridRowOperations.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/xml/XmlDocument.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/support/MouseClicks.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

namespace {

// Drives the LoRaWAN access editor as a user would and checks what it shows, which messages it
// brings and what it leaves on disk. A test usually writes the parameter file first, because the
// payload size and the FPort mode are read from it, and then calls Open with a lambda that works
// on the showing window. Inside the lambda rows are filled, answers are queued and buttons are
// pressed; after it the modal result, the recorded messages and the saved XML are compared. The
// message list keeps growing through a test, so later checks count on from earlier ones or cut off
// the part already seen. Within one test a saved file is loaded again by the next Open.
TEST_F(LoRaAccess, FPortModeSetsEntriesAndColumns)
{
    // Row and column counts include the header row and the number column. 224 rows are thus 223
    // entries, the same as the highest FPort, and 257 are 256. The fixed mode has one column less
    // in both grids.
    struct Case {
        const char* fport;
        int rows;
        int upCols;
        int downCols;
    };
    // The mode is compared without regard to case or outer spaces, so " variable " counts as
    // variable. An empty value gives the same layout as "Fixed".
    const Case cases[] = {{" variable ", 224, 10, 6}, {"VARIABLE", 224, 10, 6}, {"Fixed", 257, 9, 5}, {"", 257, 9, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fport);
        WriteParGen("51", c.fport);
        Open([&] {
            EXPECT_EQ(Up()->RowCount(), c.rows);
            EXPECT_EQ(Down()->RowCount(), c.rows);
            EXPECT_EQ(Up()->ColCount(), c.upCols);
            EXPECT_EQ(Down()->ColCount(), c.downCols);
            EXPECT_EQ(Up()->AllCells(0, 1), "0");
            // Entries are numbered from 0 while grid rows start at 1 below the header, so the last
            // of 224 rows, row 223, shows "222".
            EXPECT_EQ(Up()->AllCells(0, c.rows - 1), QString::number(c.rows - 2));
            // Even a row that was never filled has its Enable box at "Y".
            EXPECT_EQ(Down()->AllCells(1, c.rows - 1), "Y");
        });
    }
    EXPECT_TRUE(seams->Messages().isEmpty());
}

TEST_F(LoRaAccess, ChecksStopAtTheFirstFaultWithItsMessage)
{
    // Cells from column 1: Enable, StartByte, NumByte, OnChange, OnCMD, OnTimer, Time, FPort.
    struct Case {
        bool uplink;
        QStringList cells;
        QString message; // empty: passes
    };
    const QString up = "!! [LoraWAN Uplink] ";
    const QString down = "!! [LoraWAN Downlink] ";
    // With a payload size of 51 the highest byte count is 49, two less, so 50 fails and 49 passes.
    // "10 " passes because the outer space is ignored, while "x10" is no number and gets the same
    // message as a value out of range. Time counts only when OnTimer is "Y": 29 fails with it and
    // passes without. " y" still enables a row, and a row with "N" is not checked at all.
    const Case cases[] = {
        {true, {"Y", "10", "50", "N", "N", "N", "", "1"}, "Error row 1" + up + "Number Byte must be between 0 and 49"},
        {true, {"Y", "10", "49", "N", "N", "N", "", "1"}, ""},
        {true, {"Y", "2000", "1", "N", "N", "N", "", "1"}, "Error row 1" + up + "Start Byte must be between 0 and 1536"},
        {true, {"Y", "10 ", "1", "N", "N", "N", "", "1"}, ""},
        {true, {"Y", "x10", "1", "N", "N", "N", "", "1"}, "Error row 1" + up + "Start Byte must be between 0 and 1536"},
        {true, {"Y", "10", "1", "N", "N", "Y", "29", "1"}, "Error row 1" + up + "Time (s) must be between 30 and 86400"},
        {true, {"Y", "10", "1", "N", "N", "N", "29", "1"}, ""},
        {true, {"Y", "10", "1", "N", "N", "N", "", "0"}, "Error row 1" + up + "FPort must be between 1 and 223"},
        {true, {" y", "2000", "1", "N", "N", "N", "", "1"}, "Error row 1" + up + "Start Byte must be between 0 and 1536"},
        {true, {"N", "2000", "x", "N", "N", "Y", "1", "0"}, ""},
        {false, {"Y", "-1", "1", "1"}, "Error row 1" + down + "Start Byte must be between 0 and 1536"},
        {false, {"Y", "0", "50", "1"}, "Error row 1" + down + "Number Byte must be between 0 and 49"},
        {false, {"Y", "0", "49", "224"}, "Error row 1" + down + "FPort must be between 1 and 223"},
    };
    WriteParGen("51", "Variable");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells.join(',').toStdString());
        // Messages pile up over the cases, so the count before this one marks where its own begin.
        const int before = int(seams->Messages().size());
        const TModalResult result = Open([&] {
            Fill(c.uplink ? Up() : Down(), 1, c.cells);
            // The answer has to be queued before the click, as the message comes up while the
            // click is still being handled.
            if (!c.message.isEmpty())
                seams->AnswerMessage(mrOk);
            editor->Btn_OK->Click();
        });
        const QStringList shown = seams->Messages().mid(before);
        // A refused OK does not end in mrOk: Open then returns mrCancel.
        EXPECT_EQ(result, c.message.isEmpty() ? mrOk : mrCancel);
        EXPECT_EQ(shown, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    // The disabled invalid row was saved as typed.
    platform::XmlDocument doc;
    // The file read here is the one saved by the last uplink case, the disabled row. The downlink
    // cases after it end in a fault and write nothing, so a passing case added behind it would
    // change what these lines find.
    ASSERT_TRUE(doc.LoadFile(File_LoRaWAN_SetAccess));
    const platform::XmlElement row = doc.Root().Child("LoRaWAN_Uplink").Children().value(0);
    EXPECT_EQ(row.Attribute("StartByte"), "2000");
    EXPECT_EQ(row.Attribute("NumByte"), "x");
}

TEST_F(LoRaAccess, WithoutParametersEnabledRowsFailAgainstMinusTwo)
{
    // With no parameter file the payload size counts as 0 and the upper limit becomes 0 - 2 = -2,
    // so even a byte count of 0 is refused. The 1 given to Open goes with the one message that the
    // showing itself brings.
    const TModalResult result = Open([&] {
        Fill(Up(), 1, {"Y", "0", "0"});
        seams->AnswerMessage(mrOk);
        editor->Btn_OK->Click();
    }, 1);
    EXPECT_EQ(result, mrCancel);
    // The order matters: the first message comes when the window opens, the second when OK checks
    // the row.
    EXPECT_EQ(seams->Messages(),
              QStringList({Lang_Texts[1242], "Error row 1!! [LoraWAN Uplink] Number Byte must be between 0 and -2"}));
    EXPECT_FALSE(QFile::exists(File_LoRaWAN_SetAccess));
}

// A parameter file that cannot be read is named as what it is, once, with
// what is wrong with it; its payload size is not reported missing.
TEST_F(LoRaAccess, AnUnreadableParameterFileIsNamedOnce)
{
    // The text breaks off before its closing tags, so it cannot be parsed although the number 51
    // can be seen in it.
    Write(File_ParGen, "<Par_Gen><LoRa_Payload_Size>51");
    Open([] {}, 1);
    // An assertion that ends the test here, because the next line takes the first message by its
    // index.
    ASSERT_EQ(seams->Messages().size(), 1);
    const QString shown = seams->Messages()[0];
    EXPECT_TRUE(shown.startsWith(Lang_Texts[1111])) << shown.toStdString();
    EXPECT_EQ(shown.count(File_ParGen), 1) << shown.toStdString();
    EXPECT_FALSE(shown.contains(Lang_Texts[1242]));
    EXPECT_EQ(seams->Shown().back().type, mtError);
}

// Escape on the grid reaches the window's cancel button as from any other
// control; with a cell being edited it only ends the edit.
TEST_F(LoRaAccess, EscapeOnTheGridClosesTheWindowButNotAnOpenCellEdit)
{
    WriteParGen("51", "Fixed");
    Configure_Window_Buttons(editor.get()); // as every window of the program
    bool closedByEscape = false;
    Open([&] {
        // A widget has the keyboard focus only in the active window, so without this line the
        // focus check below could fail for a reason that has nothing to do with the grid.
        QApplication::setActiveWindow(editor.get());
        testsupport::Click(Up()->viewport(), testsupport::CellMiddle(Up(), 2, 1));
        ASSERT_TRUE(Up()->hasFocus());
        testsupport::TypeKey(*editor, Qt::Key_Escape);
        // Read while the window is still in the hands of the lambda. The value returned by Open
        // would not do, since it is mrCancel also for a window that was left open after a refused
        // OK.
        closedByEscape = editor->ModalResult() == mrCancel;
    });
    EXPECT_TRUE(closedByEscape);

    bool stayedOpen = false;
    Open([&] {
        QApplication::setActiveWindow(editor.get());
        // Leaves the cell's edit open with "12" typed but not yet taken over, the state in which
        // Escape must act on the edit alone.
        testsupport::TypeKeepingEditorOpen(Up(), 2, 1, "12");
        testsupport::TypeKey(*editor, Qt::Key_Escape);
        // Three things must hold together: the window still shows, no result has been set, and the
        // edit has ended.
        stayedOpen = editor->IsModalShowing() && editor->ModalResult() == mrNone && !Up()->EditMode();
        EXPECT_EQ(Up()->Cells(2, 1), QString()) << "Escape drops the edit";
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(seams->Messages().isEmpty()) << seams->Messages().join("; ").toStdString();
}

TEST_F(LoRaAccess, FreshOkWritesRootCommentAndEmptySections)
{
    // No access file exists yet and no row is filled, so this is the smallest file that OK can
    // write.
    WriteParGen("51", "Fixed");
    EXPECT_EQ(Open([&] { editor->Btn_OK->Click(); }), mrOk);
    const QString text = Read(File_LoRaWAN_SetAccess);
    // The file has no XML declaration, and its version comment stands behind the closing tag of
    // the root, not before it.
    EXPECT_FALSE(text.startsWith("<?xml"));
    platform::XmlDocument doc;
    ASSERT_TRUE(doc.LoadString(text));
    EXPECT_EQ(doc.Root().Name(), "LoRaWAN_Set_Access");
    EXPECT_EQ(doc.Comments(), QStringList({"SW_VERSION = 1.000"}));
    EXPECT_TRUE(text.indexOf("<!--") > text.indexOf("</LoRaWAN_Set_Access>"));
    const QList<platform::XmlElement> sections = doc.Root().Children();
    // Both sections are written even when they hold no rows. The assertion also guards the two
    // index accesses below.
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0].Name(), "LoRaWAN_Uplink");
    EXPECT_EQ(sections[1].Name(), "LoRaWAN_Downlink");
    EXPECT_TRUE(sections[0].Children().isEmpty());
    EXPECT_TRUE(sections[1].Children().isEmpty());
}

TEST_F(LoRaAccess, SaveThenShowIsExactAndMissingAttributesTakeDefaults)
{
    WriteParGen("51", "Variable");
    // Values that a tidying save would damage: outer spaces and mixed case in the mnemonic, a
    // leading space in " 7", and "bad" as a number. The second row is disabled, so its values pass
    // the checks and are kept as typed.
    const QStringList up1 = {"Y", "10", "4", "Y", "N", "Y", "60", "3", " mixed Case "};
    const QStringList up2 = {"N", " 7", "bad", "N", "Y", "N", "", "", ""};
    const QStringList down1 = {"Y", "100", "2", "5", "down"};
    EXPECT_EQ(Open([&] {
                  Fill(Up(), 1, up1);
                  Fill(Up(), 2, up2);
                  Fill(Down(), 1, down1);
                  editor->Btn_OK->Click();
              }),
              mrOk);
    Open([&] {
        EXPECT_EQ(RowOf(Up(), 1, 10), up1);
        EXPECT_EQ(RowOf(Up(), 2, 10), up2);
        // Row 3 is not in the file and shows the state of an unused row: Enable is "Y" and the
        // other boxes are empty, not "N".
        EXPECT_EQ(RowOf(Up(), 3, 10), QStringList({"Y", "", "", "", "", "", "", "", ""}));
        EXPECT_EQ(RowOf(Down(), 1, 6), down1);
    });

    // The row has only a StartByte and an attribute that the editor does not know.
    Write(File_LoRaWAN_SetAccess, "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row StartByte=\"5\" Extra=\"1\"/>"
                                  "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>");
    Open([&] {
        // In a loaded row a missing Enable becomes "Y" and the three missing event flags become
        // "N", whereas missing numbers and texts stay empty. The unknown attribute has no effect.
        EXPECT_EQ(RowOf(Up(), 1, 10), QStringList({"Y", "5", "", "N", "N", "N", "", "", ""}));
        EXPECT_EQ(RowOf(Down(), 1, 6), QStringList({"Y", "", "", "", ""}));
    });
}

TEST_F(LoRaAccess, OkAsksBeforeDroppingRowsBelowAnEmptyStartByte)
{
    WriteParGen("51", "Fixed");
    // Row 2 is left empty between two used rows. Saving ends at the first empty Start Byte, so row
    // 3 would be lost.
    const auto fillWithGap = [&] {
        Fill(Up(), 1, {"Y", "1", "1"});
        Fill(Up(), 3, {"N", "2", "2"});
    };
    EXPECT_EQ(Open([&] {
                  fillWithGap();
                  seams->AnswerMessage(mrNo);
                  editor->Btn_OK->Click();
              }),
              mrCancel);
    // The question names row 2, where the gap is, and not row 3, whose data is at stake.
    EXPECT_EQ(seams->Messages(), QStringList({RowsBelowQuestion(2, "Start Byte")}));
    EXPECT_FALSE(QFile::exists(File_LoRaWAN_SetAccess));

    // The answer No wrote no file, so the grid opens empty again and the gap has to be filled in
    // anew.
    EXPECT_EQ(Open([&] {
                  fillWithGap();
                  seams->AnswerMessage(mrYes);
                  editor->Btn_OK->Click();
              }),
              mrOk);
    platform::XmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(File_LoRaWAN_SetAccess));
    // Only the row above the gap is in the file.
    EXPECT_EQ(doc.Root().Child("LoRaWAN_Uplink").Children().size(), 1);

    // A row used only in its check boxes is not data to lose.
    EXPECT_EQ(Open([&] {
                  // Column 4 is OnChange, a check box. Row 5 lies below the first empty Start
                  // Byte, yet a tick alone brings no question.
                  Up()->SetAllCells(4, 5, "Y");
                  editor->Btn_OK->Click();
              }),
              mrOk);
    // Still the two questions from the openings above, so this last OK asked nothing.
    EXPECT_EQ(seams->Messages().size(), 2);
}

TEST_F(LoRaAccess, UnreadableFileIsReportedAndReplacedOnlyAfterAsking)
{
    WriteParGen("51", "Fixed");
    // The tags are never closed, so loading fails.
    Write(File_LoRaWAN_SetAccess, "<LoRaWAN_Set_Access><LoRaWAN_Uplink>");
    EXPECT_EQ(Open(
                  [&] {
                      // Loading reports the file when the window opens, and OK then asks before
                      // writing over it. The queued No belongs to this second message.
                      seams->AnswerMessage(mrNo);
                      editor->Btn_OK->Click();
                  },
                  1),
              mrCancel);
    ASSERT_EQ(seams->Messages().size(), 2);
    EXPECT_TRUE(seams->Messages()[0].startsWith(Lang_Texts[1108]));
    EXPECT_EQ(seams->Messages()[1], Lang_Format(1109, {File_LoRaWAN_SetAccess}));
    // After No the broken text is still there in full, so that it can be mended by hand.
    EXPECT_EQ(Read(File_LoRaWAN_SetAccess), "<LoRaWAN_Set_Access><LoRaWAN_Uplink>");

    // A declaration and a comment before the root do not empty the table.
    Write(File_LoRaWAN_SetAccess, "<?xml version=\"1.0\"?><!-- hand made --><LoRaWAN_Set_Access><LoRaWAN_Uplink>"
                                  "<row Enable=\"N\" StartByte=\"9\"/></LoRaWAN_Uplink><LoRaWAN_Downlink/>"
                                  "</LoRaWAN_Set_Access>");
    Open([&] { EXPECT_EQ(Up()->AllCells(2, 1), "9"); });
    // The count is unchanged from the first opening: this file was read without a complaint.
    EXPECT_EQ(seams->Messages().size(), 2);
}

TEST_F(LoRaAccess, MoreRowsThanTheTableWarnAtShow)
{
    QString rows;
    // 256 rows fill the fixed table exactly. Row i + 1 of the grid gets the value i, so the last
    // row shows "255".
    for (int i = 0; i < 256; ++i)
        rows += "<row StartByte=\"" + QString::number(i) + "\"/>";
    Write(File_LoRaWAN_SetAccess, "<LoRaWAN_Set_Access><LoRaWAN_Uplink>" + rows
                                      + "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>");
    WriteParGen("51", "Fixed");
    Open([&] { EXPECT_EQ(Up()->AllCells(2, 256), "255"); });
    EXPECT_TRUE(seams->Messages().isEmpty());
    // The same file meets a table of 223 entries. The last one shows "222", the remaining 33 rows
    // find no place, and one warning says so at showing.
    WriteParGen("51", "Variable");
    Open([&] { EXPECT_EQ(Up()->AllCells(2, 223), "222"); }, 1);
    EXPECT_EQ(seams->Messages(), QStringList({Lang_Texts[1256]}));
}

TEST_F(LoRaAccess, RowButtonsWorkOnTheActiveGrid)
{
    WriteParGen("51", "Fixed");
    Open([&] {
        // Values are chosen to equal the entry numbers in column 0, row 5 being entry 4, so that a
        // shift of the data can be told from a shift of the numbers.
        Fill(Up(), 5, {"Y", "4"});
        Fill(Up(), 6, {"Y", "5"});
        // The row buttons act on the focused row, so the focus is set before the click.
        Up()->FocusCell(2, 5);
        seams->AnswerMessage(mrYes);
        editor->Btn_DelRow->Click();
        // The question counts the grid row, 5, and not the entry number 4 shown in that row.
        EXPECT_EQ(seams->Messages().last(), "Are you sure to delete the Row number 5");
        // The row below has moved up with its value "5", while the number column still reads "4":
        // numbers belong to the position, not to the data.
        EXPECT_EQ(Up()->AllCells(2, 5), "5");
        EXPECT_EQ(Up()->AllCells(0, 5), "4");

        // A copy in the uplink grid cannot be pasted into the downlink grid.
        editor->Btn_CopyRow->Click();
        editor->PageControl->SetActivePageIndex(1);
        Down()->FocusCell(2, 1);
        seams->AnswerMessage(mrOk);
        editor->Btn_PasteRow->Click();
        EXPECT_EQ(seams->Messages().last(), Lang_Texts[1102]);
        EXPECT_EQ(Down()->AllCells(2, 1), "");

        // The refused paste has not used up the copy, which can still be pasted in the grid it
        // came from.
        editor->PageControl->SetActivePageIndex(0);
        Up()->FocusCell(2, 1);
        editor->Btn_PasteRow->Click();
        EXPECT_EQ(Up()->AllCells(2, 1), "5");
        editor->Btn_InsRow->Click();
        // The new row comes in at the focused row with Enable at "Y" and the rest empty, and
        // pushes the pasted row down to row 2.
        EXPECT_EQ(RowOf(Up(), 1, 4), QStringList({"Y", "", ""}));
        EXPECT_EQ(Up()->AllCells(2, 2), "5");
    });
}

TEST_F(LoRaAccess, EveryShowingOpensOnTheUplinkPage)
{
    WriteParGen("51", "Fixed");
    // The same page control serves both openings, so the page chosen in the first could survive
    // into the second.
    TExPageControl* pages = editor->PageControl;
    Open([&] {
        EXPECT_EQ(pages->ActivePageIndex(), 0);
        // The page is changed by a mouse click in the middle of its tab, the way a user does it.
        const TRect tab = pages->PageTabRect(1);
        testsupport::Click(pages, QPoint((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2));
        EXPECT_EQ(pages->ActivePageIndex(), 1) << "the downlink page is shown when the window closes";
    });
    Open([&] { EXPECT_EQ(pages->ActivePageIndex(), 0); });
}

TEST_F(LoRaAccess, HintsAndTextsFollowTheLanguage)
{
    // The text starts as "old" to show that the hint is replaced in both calls: by the column's
    // text for the header, and by an empty one for a data row.
    QString hint = "old";
    editor->GridHint(Up(), 0, 2, hint);
    EXPECT_EQ(hint, Lang_Texts[1226]);
    editor->GridHint(Up(), 1, 2, hint);
    EXPECT_EQ(hint, "");
    EXPECT_EQ(Up()->Columns()->Items(9)->Header(), "Mnemonic");
    EXPECT_EQ(editor->Caption(), "Set LoRaWAN Access");
    // Changing the text alone is not enough here; Set_Lang is called to bring it into the column
    // header.
    Lang_Texts.SetStrings(1224, "Memo");
    editor->Set_Lang();
    EXPECT_EQ(Up()->Columns()->Items(9)->Header(), "Memo");
}

// The check-box columns show boxes, checked for "Y" only, without their
// text; a header border dragged with the mouse sizes its column.
TEST_F(LoRaAccess, CheckBoxColumnsShowBoxesAndColumnsSizeByMouse)
{
    WriteParGen("51", "Variable");
    Open([&] {
        Fill(Up(), 1, {"Y", "10", "4", "Y", "N", "Y", "60", "3", "text"});
        Fill(Up(), 2, {"N", "12", "2", "N", "Y", "N", "", "", ""});
        QApplication::processEvents();
        platform::SaveScreenshot(*editor, QStringLiteral("lora_check_columns"));
        QWidget* view = Up()->viewport();
        // Takes the picture of one cell without its last pixel column and row, so that the
        // comparison is about the inside of the cell.
        const auto cellPicture = [&](int c, int r) {
            const TRect cell = Up()->CellRect(c, r);
            return view->grab(QRect(cell.Left, cell.Top, cell.Width() - 1, cell.Height() - 1)).toImage();
        };
        EXPECT_NE(cellPicture(1, 1), cellPicture(1, 2)) << "Y and N draw different boxes";
        // Row 3 was never filled, so its column 5 holds an empty text.
        EXPECT_EQ(cellPicture(5, 1), cellPicture(5, 3)) << "\"N\" and an empty text draw the same unchecked box";

        const int before = Up()->ColWidths(2);
        const TRect header = Up()->CellRect(2, 0);
        // The point lies on the right edge of the column 2 header, where a drag changes that
        // column's width.
        const QPoint border(header.Right, header.Top + 5);
        const auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
            // Qt names no button as the cause of a move; the buttons held during it travel in the
            // other argument. For the same reason the release below passes none as held.
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        };
        mouse(QEvent::MouseMove, border, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, border, Qt::LeftButton);
        // Both moves are measured from the starting border, so the drag ends 25 pixels to the
        // right and not 35, and the width grows by 25.
        mouse(QEvent::MouseMove, border + QPoint(10, 0), Qt::LeftButton);
        mouse(QEvent::MouseMove, border + QPoint(25, 0), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, border + QPoint(25, 0), Qt::NoButton);
        QApplication::processEvents();
        EXPECT_EQ(Up()->ColWidths(2), before + 25);
        platform::SaveScreenshot(*editor, QStringLiteral("lora_column_sized"));
    });
}

// A value typed into a cell and left by a click on OK, without Enter, is the
// value saved: the click ends the edit as every way of leaving does.
TEST_F(LoRaAccess, AValueTypedAndLeftByAClickOnOkIsSaved)
{
    WriteParGen("51", "Fixed");
    const TModalResult result = Open([&] {
        TExColumnGrid* grid = Up();
        // Being disabled, the row may lack its byte count and still be saved.
        Fill(grid, 1, {"N"});  // a disabled row is saved as typed
        testsupport::TypeKeepingEditorOpen(grid, 2, 1, "12");
        // A mouse click on the button, not a direct call of its Click method, because leaving the
        // cell by mouse is what has to end the edit.
        testsupport::Click(editor->Btn_OK);
    });
    EXPECT_EQ(result, mrOk);
    platform::XmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(File_LoRaWAN_SetAccess));
    const platform::XmlElement row = doc.Root().Child("LoRaWAN_Uplink").Children().value(0);
    EXPECT_EQ(row.Attribute("StartByte"), "12");
}

} // namespace
