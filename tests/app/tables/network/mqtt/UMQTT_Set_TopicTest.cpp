// The MQTT topics: the layout of working mode 1, the row rules in their order
// on shown columns only, the file with the columns it leaves out, and the
// template dialog opened by a double click.

#include "app/tables/network/mqtt/UMQTT_Set_Topic.h"
#include "app/tables/network/mqtt/UMQTT_Set_TopicChecks.h"
#include "app/tables/network/mqtt/UTopicTemplate.h"
#include "platform/ui/controls/RichEdit.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/app/tables/common/TableEditorFixture.h"


namespace {

using testsupport::CellMiddle;

// Checks the MQTT topic editor, its row rules, its file and the template dialog it opens. The
// fixture sets up the project, the file path, the editor and the dialog for each test, and
// supplies one row per grid that passes all rules. The rule tests change single cells of such a
// row and send it through PressOK, which returns the messages of that one attempt; the rules of
// hidden columns are reached by calling the rule functions directly. The remaining tests look at
// loading, saving, the row buttons and the dialog. Cells are mostly addressed by their real
// column, which differs from the shown one as soon as a hidden column lies before it.
class MqttTopics : public TableEditorTest<TFMQTT_Set_Topic> {
protected:
    void SetUp() override
    {
        // Comes first because the file path below is built from Path_Project.
        StartProject();
        File_MQTT_Set_Topic = Path_Project + "/MQTT_Set_Topic.xml";
        CreateEditor();
        FTopicTemplate = platform::CreateForm<TFTopicTemplate>();
    }
    // The dialog is held by a plain pointer declared outside the fixture, so each test deletes the
    // one its SetUp created.
    void TearDown() override { delete FTopicTemplate; }

    TExColumnGrid* Pub() const { return editor->ACG_Pub(); }
    TExColumnGrid* Sub() const { return editor->ACG_Sub(); }

    // Rows that pass every rule, real columns from 1.
    static QStringList PubRow()
    {
        // 17 values for the columns 1 to 17; column 0 holds the row number and is not part of the
        // list. Among them are the topic in 1, the data type in 4, the dimension in 5, the
        // position in 6 and the template in 9.
        return {"t", "N", "0", "Int", "2", "0", "", "", "$VALUE$", "N", "", "N", "", "", "N", "N", "m"};
    }
    static QStringList SubRow()
    {
        // The subscribe grid has 14 such columns, and its shown template is in column 11, not 9.
        return {"s", "N", "0", "Float", "4", "0", "", "", "", "", "$VALUE$", "N", "N", "m"};
    }
    using Change = std::pair<int, QString>;
    // The row is taken by value, so the valid row stays as it is for the next case. Columns count
    // from 1 and the list from 0: {5, "3"} replaces row[4]. A column must lie within the row.
    static QStringList With(QStringList row, const QList<Change>& changes)
    {
        for (const auto& [column, text] : changes)
            row[column - 1] = text;
        return row;
    }
    // Fills row 1 of the chosen grid, 0 for publish and otherwise subscribe, and presses OK. The
    // fault flag says whether a message is expected: it queues the answer and selects the modal
    // result to compare with.
    QStringList PressOK(int grid, const QStringList& row, bool fault)
    {
        // A passing case saves its row. Without the removal the next case would start from that
        // row, not from an empty table.
        QFile::remove(File_MQTT_Set_Topic);
        const int before = int(seams->Messages().size());
        const TModalResult result = Open([&] {
            Fill(grid == 0 ? Pub() : Sub(), 1, row);
            if (fault)
                seams->AnswerMessage(mrOk);
            editor->Btn_OK->Click();
        });
        EXPECT_EQ(result, fault ? mrCancel : mrOk);
        // Leaves out the messages of earlier cases, so a caller compares only its own.
        return seams->Messages().mid(before);
    }
};

TEST_F(MqttTopics, WorkingModeOneShowsItsColumnsAndThePublishPage)
{
    EXPECT_EQ(editor->ClientWidth(), 1100);
    EXPECT_FALSE(Pub()->OnClickCell) << "a click on the number selects no row";
    Open([&] {
        // Shown and hidden columns add up to the real ones: 12 + 6 = 18 for publish and 8 + 7 = 15
        // for subscribe, number columns included.
        EXPECT_EQ(Pub()->ColCount(), 12);
        EXPECT_EQ(Pub()->NumHiddenColumns(), 6);
        EXPECT_EQ(Sub()->ColCount(), 8);
        EXPECT_EQ(Sub()->NumHiddenColumns(), 7);
        for (int c : MQTT_Hidden_Columns(0))
            EXPECT_TRUE(Pub()->IsHiddenColumn(c)) << c;
        // The two template columns, 9 for publish and 11 for subscribe, must stay visible, since
        // the template is edited from there.
        EXPECT_FALSE(Pub()->IsHiddenColumn(9));
        EXPECT_FALSE(Sub()->IsHiddenColumn(11));
        // The header and 1024 topics.
        EXPECT_EQ(Pub()->RowCount(), 1025);
        EXPECT_EQ(editor->PageControl->ActivePageIndex(), 0);
        EXPECT_EQ(Pub()->AllCells(1, 1), "") << "no Enable column";
        // Leaves the window on the subscribe page, so that the second opening proves the return to
        // the publish page.
        editor->PageControl->SetActivePageIndex(1);
    });
    Open([&] {
        EXPECT_EQ(editor->PageControl->ActivePageIndex(), 0);
        // Hiding is repeated at each showing. If it worked on shown positions without a reset, a
        // second showing would hide further columns and the count would fall below 12.
        EXPECT_EQ(Pub()->ColCount(), 12) << "the layout is set again, not twice";
    });
}

TEST_F(MqttTopics, PublishRulesInTheirOrder)
{
    // Each case changes the valid row, and an empty fault means that OK saves. " int " shows that
    // case and outer spaces of the type do not matter, and dimension 8 fits both Int and Float
    // while 2 fits only Int. Positions end at 1499, and an empty one is a fault. The time is read
    // only when column 12 is "Y" and may go up to 1000000000. Columns 7 and 8 are hidden, so their
    // bad values pass. The last case has two faults and reports the dimension, which is checked
    // before the position.
    const struct {
        QList<Change> changes;
        QString fault;
    } cases[] = {
        {{}, ""},
        {{{5, "3"}}, "!! [MQTT Publish] Dimension must be equal to 1 or 2 or 4 or 8"},
        {{{4, " int "}, {5, "8"}}, ""},
        {{{4, "Float"}, {5, "2"}}, Lang_Texts[5254]},
        {{{4, "Float"}, {5, "8"}}, ""},
        {{{4, "String"}, {5, "0"}}, Lang_Texts[5255]},
        {{{4, "Base64"}, {5, "1"}}, ""},
        {{{4, " "}}, Lang_Texts[5252]},
        {{{6, "1499"}}, ""},
        {{{6, "1500"}}, Lang_Texts[5256] + "1499"},
        {{{6, ""}}, Lang_Texts[5256] + "1499"},
        {{{9, "$"}}, Lang_Texts[5278]},
        {{{9, "$A$ $B$"}}, ""},
        {{{9, ""}}, ""},
        {{{12, "Y"}, {13, "0"}}, Lang_Texts[5289]},
        {{{12, " Y "}, {13, "1000000000"}}, ""},
        {{{12, "Y"}, {13, "1000000001"}}, Lang_Texts[5289]},
        {{{12, "N"}, {13, "x"}}, ""},
        {{{7, "x"}, {8, "$"}}, ""},
        {{{5, "3"}, {6, "1500"}}, Lang_Texts[5253]},
    };
    for (const auto& c : cases) {
        const QStringList row = With(PubRow(), c.changes);
        SCOPED_TRACE(row.join(',').toStdString());
        const bool fault = !c.fault.isEmpty();
        // The row number stands directly before the text of the rule, with nothing between them.
        EXPECT_EQ(PressOK(0, row, fault), fault ? QStringList{"Error row 1" + c.fault} : QStringList());
    }
}

TEST_F(MqttTopics, SubscribeRulesInTheirOrder)
{
    // Faults are given as text numbers, 0 meaning none. The valid row is a Float of dimension 4,
    // so a changed dimension of 2 breaks the Float rule, while the Int case with 3 breaks the one
    // for Int. The tail holds the limit that follows the text for the position. In the last case
    // three hidden columns hold bad values and the row still passes.
    const struct {
        QList<Change> changes;
        int fault;
        QString tail;
    } cases[] = {
        {{}, 0, ""},
        {{{4, ""}}, 5257, ""},
        {{{4, "Int"}, {5, "3"}}, 5258, ""},
        {{{5, "2"}}, 5259, ""},
        {{{4, "String"}, {5, "0"}}, 5260, ""},
        {{{6, "1500"}}, 5261, "1499"},
        {{{11, "$VALUE"}}, 5280, ""},
        {{{7, "10.0.0.300"}, {8, "70000"}, {10, "$"}}, 0, ""},
    };
    for (const auto& c : cases) {
        const QStringList row = With(SubRow(), c.changes);
        SCOPED_TRACE(row.join(',').toStdString());
        EXPECT_EQ(PressOK(1, row, c.fault != 0),
                  c.fault ? QStringList{"Error row 1" + Lang_Texts[c.fault] + c.tail} : QStringList());
    }
}

// The rules of hidden columns, as another working mode would show them.
TEST(MqttTopicRules, ShownColumnsOnlyAndTheTimerAlways)
{
    // These stand in for the layout: the rule functions ask them whether a real column is shown.
    const auto all = [](int) { return true; };
    const auto none = [](int) { return false; };
    // Here the index is the real column itself, with 0 for the number column, unlike the fixture's
    // rows, which start at column 1.
    QStringList pub(18);
    pub[4] = "Int";
    pub[5] = "1";
    pub[6] = "0";
    pub[7] = "192.168.2.167";
    pub[12] = "Y";
    pub[13] = "0";
    // The timer is on with a time of 0, and everything else in the row is valid.
    EXPECT_EQ(MQTT_Publish_Fault(pub, all, 1500), 5289);
    EXPECT_EQ(MQTT_Publish_Fault(pub, none, 1500), 5289) << "the timer rule runs on a hidden column";
    // Only three parts, so no full address. The timer fault is still in the row, which shows that
    // the address is checked before it.
    pub[7] = "192.168.2";
    EXPECT_EQ(MQTT_Publish_Fault(pub, all, 1500), 5274);
    pub[7] = "1.2.3.4";
    // The address is valid again and the next fault in the order comes up: a "$" without its
    // partner in column 8, again ahead of the timer.
    pub[8] = "$a";
    EXPECT_EQ(MQTT_Publish_Fault(pub, all, 1500), 5277);
    QStringList sub(15);
    sub[4] = "Int";
    sub[5] = "4";
    sub[6] = "0";
    sub[7] = "x";
    EXPECT_EQ(MQTT_Subscribe_Fault(sub, all, 1500), 5275);
    sub[7] = "10.0.0.1";
    // One above the highest value allowed in column 8. With 65535 below, the check moves on to the
    // template in column 10.
    sub[8] = "65536";
    EXPECT_EQ(MQTT_Subscribe_Fault(sub, all, 1500), 5276);
    sub[8] = "65535";
    sub[10] = "$";
    EXPECT_EQ(MQTT_Subscribe_Fault(sub, all, 1500), 5279);
    // The same faulty row passes when none of its columns is shown; the subscribe rules have no
    // counterpart here to the timer rule that runs regardless.
    EXPECT_EQ(MQTT_Subscribe_Fault(sub, none, 1500), 0);
    // The texts that pass have their "$" signs in pairs, as the four in "$A$ $B$"; those that fail
    // have one left over, as the three in "$A$ $".
    for (const char* text : {"", "abc", "$VALUE$", "$A$ $B$"})
        EXPECT_FALSE(Error_In_Topic_Template(text)) << text;
    for (const char* text : {"$", "$VALUE", "$A$ $"})
        EXPECT_TRUE(Error_In_Topic_Template(text)) << text;
}

TEST_F(MqttTopics, AFixtureIsWrittenBackByteForByteWithoutTheUnstoredColumns)
{
    const QString fixture = Read(CONFIGURATOR_FIXTURES "/tables/MQTT_Set_Topic.xml");
    // Stops the test when the fixture could not be read, since the comparison below would have no
    // content to prove.
    ASSERT_FALSE(fixture.isEmpty());
    Write(File_MQTT_Set_Topic, fixture);
    EXPECT_EQ(Open([&] {
                  EXPECT_EQ(Pub()->AllCells(7, 1), "x");
                  EXPECT_EQ(Pub()->AllCells(15, 1), "N");
                  EXPECT_EQ(Pub()->AllCells(16, 2), "N");
                  EXPECT_EQ(Sub()->AllCells(12, 1), "N");
                  // A box column reads "N" in a loaded row but stays empty in a row that the file
                  // does not have.
                  EXPECT_EQ(Pub()->AllCells(15, 3), "") << "a row not loaded";
                  // Columns 11, 14 and 15 are not stored. Giving them values before OK shows that
                  // the save leaves them out, as the text must still equal the fixture.
                  Pub()->SetAllCells(11, 1, "Y");
                  Pub()->SetAllCells(14, 1, "All");
                  Pub()->SetAllCells(15, 1, "Y");
                  editor->Btn_OK->Click();
              }),
              mrOk);
    EXPECT_EQ(Read(File_MQTT_Set_Topic).toStdString(), fixture.toStdString());
    Open([&] {
        // After loading again the values set above are gone: the text columns are empty and the
        // box is back at "N".
        EXPECT_EQ(Pub()->AllCells(11, 1), "");
        EXPECT_EQ(Pub()->AllCells(14, 1), "");
        EXPECT_EQ(Pub()->AllCells(15, 1), "N");
    });
}

TEST_F(MqttTopics, MissingAttributesLoadEmptyAndTheTimerFlagsN)
{
    Write(File_MQTT_Set_Topic, "<MQTT_Set_Topic><MQTT_Publish><row DataType=\"Int\"/></MQTT_Publish>"
                               "<MQTT_Subscribe><row Topic=\"s\"/></MQTT_Subscribe></MQTT_Set_Topic>");
    Open([&] {
        // a box without its attribute loads unticked, "N" as every box reads
        EXPECT_EQ(RowOf(Pub(), 1, 18),
                  QStringList({"", "N", "", "Int", "", "", "", "", "", "N", "", "N", "", "", "N", "N", ""}));
        EXPECT_EQ(Sub()->AllCells(1, 1), "s");
    });
}

// A hand-edited file may hold a row without a Topic: it is shown, and OK asks
// before the row (which the file cannot keep past the first empty Topic) is lost.
TEST_F(MqttTopics, ARowWithoutATopicIsShownAndOkAsksBeforeItIsLost)
{
    // The second row has values but no Topic. Its position 7 and its mnemonic make it easy to find
    // in the grid and later in the saved text.
    const QString file = "<MQTT_Set_Topic><MQTT_Publish>"
                         "<row Topic=\"t\" Retained=\"N\" QoS=\"0\" DataType=\"Int\" Dimension=\"2\" Position=\"0\"/>"
                         "<row DataType=\"Int\" Dimension=\"2\" Position=\"7\" Mnemonic=\"hand\"/>"
                         "</MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>";
    Write(File_MQTT_Set_Topic, file);
    EXPECT_EQ(Open([&] {
                  // Loading does not stop at the empty Topic; only saving does.
                  EXPECT_EQ(Pub()->AllCells(6, 2), "7");
                  EXPECT_EQ(Pub()->AllCells(17, 2), "hand");
                  seams->AnswerMessage(mrNo);
                  editor->Btn_OK->Click();
                  EXPECT_EQ(seams->Messages().last(), RowsBelowQuestion(2, "Topic"));
              }),
              mrCancel);
    EXPECT_EQ(Read(File_MQTT_Set_Topic), file) << "No keeps the file as it was";
    // The file was left alone, so this opening loads the same two rows again, this time to answer
    // Yes.
    EXPECT_EQ(Open([&] {
                  seams->AnswerMessage(mrYes);
                  editor->Btn_OK->Click();
              }),
              mrOk);
    EXPECT_TRUE(Read(File_MQTT_Set_Topic).contains("Topic=\"t\""));
    EXPECT_FALSE(Read(File_MQTT_Set_Topic).contains("hand")) << "Yes saves without it";
}

TEST_F(MqttTopics, InsertOnTheSubscribePageInsertsThereWithAnEmptyTopic)
{
    Open([&] {
        // Both grids have a filled first row, so an insert or delete in the wrong one would show.
        Fill(Sub(), 1, SubRow());
        Fill(Pub(), 1, PubRow());
        editor->PageControl->SetActivePageIndex(1);
        Sub()->FocusCell(1, 1);
        editor->Btn_InsRow->Click();
        EXPECT_EQ(Sub()->AllCells(1, 1), "");
        EXPECT_EQ(Sub()->AllCells(1, 2), "s");
        EXPECT_EQ(Pub()->AllCells(1, 1), "t");
        // Had the insert gone to the publish grid as well, its "t" would now be in row 2.
        EXPECT_EQ(Pub()->AllCells(1, 2), "");
        // Answers the question of the delete button. The empty row goes and "s" moves back up to
        // row 1.
        seams->AnswerMessage(mrYes);
        editor->Btn_DelRow->Click();
        EXPECT_EQ(seams->Messages().last(), "Are you sure to delete the Row number 1");
        EXPECT_EQ(Sub()->AllCells(1, 1), "s");
    });
}

TEST_F(MqttTopics, ADoubleClickOnATemplateCellEditsItInTheDialog)
{
    // Filled by the handler while the dialog is open and compared after the window has closed.
    QString shownCaption, shownText;
    int keywordRows = 0;
    bool descriptionLocked = false;
    Open([&] {
        editor->activateWindow();
        Pub()->SetAllCells(1, 1, "t");
        Pub()->SetAllCells(9, 1, "$VALUE$");
        const int shownColumn = 7; // real column 9, after the hidden 7 and 8
        // Ties the shown position to the real column. If the layout changes, the test stops here
        // and does not double-click some other cell.
        ASSERT_EQ(Pub()->RealColIndex(shownColumn), 9);
        // The handler must be in place before the double click, because the modal dialog runs
        // within that click and needs someone to close it.
        seams->HandleModal(*FTopicTemplate, [&] {
            shownCaption = FTopicTemplate->Caption();
            shownText = FTopicTemplate->RE_TopicTemplate->toPlainText();
            // Without the header row.
            keywordRows = FTopicTemplate->ESG_Keywords->RowCount() - 1;
            descriptionLocked = FTopicTemplate->ESG_Keywords->CellProperties(1, 1)->ReadOnly();
            FTopicTemplate->RE_TopicTemplate->setPlainText("a\nb");
            FTopicTemplate->Btn_OK->Click();
        });
        testsupport::DoubleClick(Pub()->viewport(), CellMiddle(Pub(), shownColumn, 1));
        // the text box gives its line breaks as CR LF
        EXPECT_EQ(Pub()->AllCells(9, 1), "a\r\nb");

        // Cancel must drop the changed text, so the cell keeps what the first dialog gave it.
        seams->HandleModal(*FTopicTemplate, [&] {
            FTopicTemplate->RE_TopicTemplate->setPlainText("changed");
            FTopicTemplate->Btn_Cancel->Click();
        });
        testsupport::DoubleClick(Pub()->viewport(), CellMiddle(Pub(), shownColumn, 1));
        EXPECT_EQ(Pub()->AllCells(9, 1), "a\r\nb");

        // No handler is set for these two clicks, on the header and on the topic column, as
        // neither may open the dialog.
        testsupport::DoubleClick(Pub()->viewport(), CellMiddle(Pub(), shownColumn, 0));
        testsupport::DoubleClick(Pub()->viewport(), CellMiddle(Pub(), 1, 1));
    });
    EXPECT_EQ(shownCaption, "Set Template");
    EXPECT_EQ(shownText, "$VALUE$");
    EXPECT_EQ(keywordRows, 1);
    EXPECT_TRUE(descriptionLocked);
}

// OK without an edit gives the cell back byte for byte, whatever its line
// ends and spaces; an edit keeps the no-break spaces it did not touch.
TEST_F(MqttTopics, TheTemplateDialogsOkWithoutAnEditKeepsTheTextByteForByte)
{
    const QString nbsp(QChar(0x00A0));
    // Texts that a round trip through a text box easily alters: a Qt text edit's plain text turns
    // no-break spaces into ordinary ones and knows a single kind of line break. The second text
    // mixes LF, CR and CR LF, the third is nothing but line ends, the fourth ends in a no-break
    // space and the last is empty.
    const QString texts[] = {"{\"v\":" + nbsp + "$VALUE$}\r\n{\"t\": 1}", "a\nb\rc\r\n", "\r\n\r\n", "x" + nbsp, ""};
    Open([&] {
        editor->activateWindow();
        const int shownColumn = 7; // real column 9
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            Pub()->SetAllCells(1, 1, "t");
            Pub()->SetAllCells(9, 1, text);
            // OK is pressed without touching the text, so the cell must get back exactly what it
            // had.
            seams->HandleModal(*FTopicTemplate, [] { FTopicTemplate->Btn_OK->Click(); });
            testsupport::DoubleClick(Pub()->viewport(), CellMiddle(Pub(), shownColumn, 1));
            EXPECT_EQ(Pub()->AllCells(9, 1), text);
        }
        Pub()->SetAllCells(9, 1, "a" + nbsp + "b\r\nc");
        seams->HandleModal(*FTopicTemplate, [] {
            // Types behind the last character, so "c" becomes "cd" while the no-break space and
            // the CR LF before it lie outside the edit and must survive.
            FTopicTemplate->RE_TopicTemplate->moveCursor(QTextCursor::End);
            testsupport::TypeText(*FTopicTemplate->RE_TopicTemplate, QStringLiteral("d"));
            FTopicTemplate->Btn_OK->Click();
        });
        testsupport::DoubleClick(Pub()->viewport(), CellMiddle(Pub(), shownColumn, 1));
        EXPECT_EQ(Pub()->AllCells(9, 1), "a" + nbsp + "b\r\ncd");
    });
}

} // namespace
