// The DeviceNet offset editor: slaves from the saved network file, offsets
// bound to them by position, the byte tables of the selected slave stored
// back when another one is clicked, the clash of two output bytes and a
// position outside the data area refused at OK, and files that cannot be read
// whole reported without losing what was read.

#include "app/tables/fieldbus/devicenet/UDefOffset.h"
#include "app/tables/fieldbus/devicenet/UDefOffsetChecks.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/app/tables/common/MemberEdits.h"
#include "tests/app/tables/common/TableEditorFixture.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/MouseClicks.h"
#include "tests/support/OtherProgramActs.h"

namespace {

// Checks the offset editor against two project files: the network file, which says how many input
// and output bytes each slave has, and the offset file, which holds one Nodo_DNET per slave. Most
// tests write one or both files, show the editor, act on its grids and press OK, then compare the
// written file as a whole string. The editor keeps a list of slaves and shows the bytes of one at
// a time, so edits pass from the grids to that list before they reach the file. Later tests cover
// damaged files and files changed by another program between showing and OK.
const QString Two_Slaves = "<DNET_Net><row ID=\"10\" NB_IN=\"2\" NB_OUT=\"2\" Mnemonic=\"a\"/>"
                           "<row ID=\"12\" NB_IN=\"0\" NB_OUT=\"4\" Mnemonic=\"b\"/></DNET_Net>";

// Builds one byte list as the editor writes it. An empty list must become a self-closed element,
// because the results are compared as text and not as parsed XML.
QString Bytes(const QString& name, const QStringList& offsets)
{
    if (offsets.isEmpty())
        return "<" + name + "/>";
    QString rows;
    for (const QString& offset : offsets)
        rows += "<row Offset=\"" + offset + "\" Mnemonic=\"\"/>";
    return "<" + name + ">" + rows + "</" + name + ">";
}

// The input list comes before the output list, also when one of them is empty; the comparisons
// depend on that order.
QString Node(const QStringList& in, const QStringList& out)
{
    return "<Nodo_DNET>" + Bytes("ByteIN", in) + Bytes("ByteOUT", out) + "</Nodo_DNET>";
}

// The version comment stands after the root element, where OK puts it.
QString OffsetFile(const QString& nodes)
{
    return "<Define_Offset>" + nodes + "</Define_Offset><!--SW_VERSION = 1.000-->";
}

class DefOffset : public TableEditorTest<TFDefOffset> {
protected:
    void SetUp() override
    {
        StartProject();
        // Both paths need Path_Project, so they are set after StartProject, and before the editor
        // is created.
        File_DNETM_Net = Path_Project + "/DNETM_Net.xml";
        File_DNETM_DefOff = Path_Project + "/DNETM_DefOff.xml";
        CreateEditor();
    }

    QStringList Column(TExColumnGrid* grid, int column) const
    {
        QStringList cells;
        // Row 0 is the header, so the returned list starts with byte 0 of the slave.
        for (int r = 1; r < grid->RowCount(); ++r)
            cells << grid->AllCells(column, r);
        return cells;
    }
    // Takes a grid row, which counts from 1 below the header: ClickSlave(2) selects
    // List_Slaves_DN[1].
    void ClickSlave(int row)
    {
        testsupport::Click(editor->ACG_DN_Slaves->viewport(), testsupport::CellMiddle(editor->ACG_DN_Slaves, 0, row));
    }
    // Presses OK; `fault` is the box it is expected to show, empty when none.
    void PressOK(const QString& fault = {})
    {
        // Boxes shown earlier in the same test stay in the list, so only those after this point
        // belong to this press.
        const int before = int(seams->Messages().size());
        // The answer is queued before the click, since the box appears while the click is still
        // being handled.
        if (!fault.isEmpty())
            seams->AnswerMessage(mrOk);
        testsupport::Click(editor->Btn_OK);
        EXPECT_EQ(seams->Messages().mid(before), fault.isEmpty() ? QStringList() : QStringList{fault});
        // A refused OK must leave the window open, and an accepted one must close it.
        EXPECT_EQ(editor->IsModalShowing(), !fault.isEmpty());
    }
};

TEST_F(DefOffset, TwoOutputBytesOnOnePositionAreRefusedAndNothingIsWritten)
{
    Write(File_DNETM_Net, Two_Slaves);
    Open([&] {
        // Row 1 is byte 0 of slave 10. The click on the second slave stores it, and row 4 below is
        // byte 3 of slave 12, which gives the numbers in the expected message.
        editor->ACG_ByteOUT->SetAllCells(1, 1, "100");
        ClickSlave(2);
        editor->ACG_ByteOUT->SetAllCells(1, 4, "100");
        PressOK("Error in ByteOUT! The same byte of LoRaWAN is used in two bytes DeviceNet.\n\r"
                "( First ID = 10 Byte = 0, Second ID = 12 Byte = 3)");
    });
    EXPECT_FALSE(QFile::exists(File_DNETM_DefOff));
}

// The clash rule is for output bytes; two input bytes may share a position. Bytes that were never
// touched are written as None.
TEST_F(DefOffset, OneInputPositionUsedTwicePasses)
{
    Write(File_DNETM_Net, Two_Slaves);
    Open([&] {
        editor->ACG_ByteIN->SetAllCells(1, 1, "5");
        editor->ACG_ByteIN->SetAllCells(1, 2, "5");
        PressOK();
    });
    EXPECT_EQ(Read(File_DNETM_DefOff),
              OffsetFile(Node({"5", "5"}, {"None", "None"}) + Node({}, {"None", "None", "None", "None"})));
}

TEST_F(DefOffset, PositionsOutsideTheDataAreaAreRefused)
{
    Write(File_DNETM_Net, Two_Slaves);
    // The area holds positions 0 to 1439. 0x5A0 is 1440 in hexadecimal, one past the end, so the
    // second case also shows that hexadecimal text is read as a number. In the last case an input
    // and an output share 1439, which is allowed.
    const struct {
        QString in, out;
        QString fault;
    } cases[] = {
        {"1440", "None", "Error in ByteIN! The byte of LoRaWAN is outside the array of 1440 bytes.\n\r( ID = 10 Byte = 1)"},
        {"None", "0x5A0", "Error in ByteOUT! The byte of LoRaWAN is outside the array of 1440 bytes.\n\r( ID = 10 Byte = 1)"},
        {"1439", "1439", ""},
    };
    for (const auto& c : cases) {
        QFile::remove(File_DNETM_DefOff);
        // The tested value stands in the second row, so a fault names byte 1. The file exists
        // before OK, so a refusal is seen by its contents and not by its absence.
        Write(File_DNETM_DefOff, OffsetFile(Node({"0", c.in}, {"0", c.out})));
        Open([&] { PressOK(c.fault); });
        EXPECT_EQ(QFile::exists(File_DNETM_DefOff), true);
        EXPECT_EQ(Read(File_DNETM_DefOff).contains("Offset=\"1439\""), c.fault.isEmpty());
    }
}

TEST_F(DefOffset, ByteCountsDecideWhichStoredOffsetsAreShownAndKept)
{
    // The file stores two output bytes while the network first declares four: the missing two are
    // shown as None. The first showing does not press OK, so both stored values are still there
    // for the second one.
    Write(File_DNETM_DefOff, OffsetFile(Node({}, {"1", "2"})));
    Write(File_DNETM_Net, "<DNET_Net><row ID=\"10\" NB_IN=\"0\" NB_OUT=\"4\" Mnemonic=\"\"/></DNET_Net>");
    Open([&] {
        EXPECT_EQ(Column(editor->ACG_ByteOUT, 0), (QStringList{"0", "1", "2", "3"}));
        EXPECT_EQ(Column(editor->ACG_ByteOUT, 1), (QStringList{"1", "2", "None", "None"}));
        EXPECT_EQ(editor->ACG_ByteIN->RowCount(), 1);
    });
    Write(File_DNETM_Net, "<DNET_Net><row ID=\"10\" NB_IN=\"0\" NB_OUT=\"1\" Mnemonic=\"\"/></DNET_Net>");
    Open([&] {
        EXPECT_EQ(Column(editor->ACG_ByteOUT, 1), QStringList{"1"});
        PressOK();
    });
    // With the count cut to one, OK writes just the row that is shown, and the stored offset 2 is
    // gone from the file.
    EXPECT_EQ(Read(File_DNETM_DefOff), OffsetFile(Node({}, {"1"})));
}

TEST_F(DefOffset, OffsetsFollowThePositionOfTheirSlave)
{
    // The offset file carries no slave ID, so its first node goes to whichever slave is listed
    // first. Here that is slave 12, which gets 1 and 2, and slave 10 gets 3 and 4.
    Write(File_DNETM_DefOff, OffsetFile(Node({}, {"1", "2"}) + Node({}, {"3", "4"})));
    Write(File_DNETM_Net, "<DNET_Net><row ID=\"12\" NB_IN=\"0\" NB_OUT=\"2\" Mnemonic=\"\"/>"
                          "<row ID=\"10\" NB_IN=\"0\" NB_OUT=\"2\" Mnemonic=\"\"/></DNET_Net>");
    Open([&] {
        EXPECT_EQ(editor->ACG_DN_Slaves->AllCells(0, 1), "12");
        EXPECT_EQ(Column(editor->ACG_ByteOUT, 1), (QStringList{"1", "2"}));
        ClickSlave(2);
        EXPECT_EQ(Column(editor->ACG_ByteOUT, 1), (QStringList{"3", "4"}));
    });
}

TEST_F(DefOffset, ClickingAnotherSlaveStoresTheEditsOfTheShownOne)
{
    Write(File_DNETM_Net, Two_Slaves);
    Open([&] {
        testsupport::TypeInCell(editor->ACG_ByteIN, 2, 1, "pump");
        ClickSlave(2);
        EXPECT_EQ(editor->ACG_DN_Slaves->Row(), 2);
        // Slave_Before_Select is an index into List_Slaves_DN that counts from 0, so grid row 2
        // gives 1.
        EXPECT_EQ(editor->Slave_Before_Select, 1);
        // The second slave has no input bytes, which leaves the header row alone.
        EXPECT_EQ(editor->ACG_ByteIN->RowCount(), 1);
        EXPECT_EQ(Column(editor->ACG_ByteOUT, 0), (QStringList{"0", "1", "2", "3"}));
        // The typed text has moved from the grid into the first slave's list, and the second byte
        // keeps its empty mnemonic.
        EXPECT_EQ(editor->List_Slaves_DN[0]->SL_ByteIN_M, (QStringList{"pump", ""}));
        ClickSlave(1);
        EXPECT_EQ(Column(editor->ACG_ByteIN, 2), (QStringList{"pump", ""}));
        // The grids have been refilled twice by now; the headings must survive that.
        EXPECT_EQ(editor->ACG_DN_Slaves->Cells(0, 0), "ID Slave");
        EXPECT_EQ(editor->ACG_ByteIN->Cells(1, 0), "Offset");
        EXPECT_EQ(editor->ACG_ByteOUT->Cells(2, 0), "Mnemonic");
        editor->PageControl1->SetActivePage(editor->TabSheet1);
        platform::SaveScreenshot(*editor, QStringLiteral("devicenet_offsets"));
        EXPECT_EQ(editor->ClientWidth(), 482);
        EXPECT_EQ(editor->ClientHeight(), 610);
    });
}

TEST_F(DefOffset, WithoutANetworkFileOkWritesTheRootAndTheCommentOnly)
{
    // Neither file has been written in this test. PressOK without a fault expects no box, so
    // missing files count as an empty project and not as an error.
    Open([&] {
        EXPECT_TRUE(editor->List_Slaves_DN.empty());
        EXPECT_EQ(editor->ACG_ByteIN->RowCount(), 1);
        EXPECT_EQ(editor->ACG_ByteOUT->RowCount(), 1);
        PressOK();
    });
    EXPECT_EQ(Read(File_DNETM_DefOff), "<Define_Offset/><!--SW_VERSION = 1.000-->");
}

TEST_F(DefOffset, TheOffsetFileComesBackByteForByte)
{
    Write(File_DNETM_Net, Two_Slaves);
    // The text follows the writer's own escaping: & and < are escaped, > is not. The blanks around
    // "odd" must also come back, since the comparison is exact.
    const QString file = "<Define_Offset><Nodo_DNET><ByteIN><row Offset=\"7\" Mnemonic=\"a &amp; &lt;b>\"/>"
                         "<row Offset=\"None\" Mnemonic=\" odd \"/></ByteIN><ByteOUT><row Offset=\"0\" Mnemonic=\"\"/>"
                         "<row Offset=\"1439\" Mnemonic=\"x\"/></ByteOUT></Nodo_DNET><Nodo_DNET><ByteIN/><ByteOUT>"
                         "<row Offset=\"1\" Mnemonic=\"\"/><row Offset=\"None\" Mnemonic=\"\"/>"
                         "<row Offset=\"None\" Mnemonic=\"\"/><row Offset=\"2\" Mnemonic=\"\"/></ByteOUT></Nodo_DNET>"
                         "</Define_Offset><!--SW_VERSION = 1.000-->";
    Write(File_DNETM_DefOff, file);
    Open([&] { PressOK(); });
    EXPECT_EQ(Read(File_DNETM_DefOff).toStdString(), file.toStdString());
}

// The slaves read before the fault are shown; OK asks before the offset
// file is replaced, and No keeps it.
TEST_F(DefOffset, AFileThatCannotBeReadWholeIsReportedAndKeptUntilTheUserAgrees)
{
    // Used by the cases whose fault is in the network file. The loop compares against this value
    // to tell which of the two files the question at OK has to name.
    const QString offsets = OffsetFile(Node({"1", "2"}, {"3", "4"}));
    // The first two cases cut Two_Slaves before its second row and add a faulty one, so one slave
    // is read before the fault. The next two fail in the first row and leave none; a missing
    // NB_OUT is read as empty text. The last case has a sound network and a broken offset file, so
    // both slaves are there. Its empty reason matches any ending, so only the start of that box is
    // checked.
    const struct {
        QString network;
        QString offsets;
        QString reason; // the end of the box shown at show
        int slaves;
    } cases[] = {
        {Two_Slaves.left(Two_Slaves.indexOf("<row ID=\"12\"")) + "<row ID=\"x\" NB_IN=\"0\" NB_OUT=\"4\"/></DNET_Net>",
         offsets, "'x' is not a valid integer value", 1},
        {Two_Slaves.left(Two_Slaves.indexOf("<row ID=\"12\"")) + "<row ID=\"300\" NB_IN=\"0\" NB_OUT=\"4\"/></DNET_Net>",
         offsets, "'300' does not fit ID (0 to 255)", 1},
        {"<DNET_Net><row ID=\"1\" NB_IN=\"65536\" NB_OUT=\"0\"/></DNET_Net>", offsets,
         "'65536' does not fit NB_IN (0 to 65535)", 0},
        {"<DNET_Net><row ID=\"1\" NB_IN=\"0\"/></DNET_Net>", offsets, "'' is not a valid integer value", 0},
        {Two_Slaves, "<Define_Offset><Nodo_DNET>", "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.network.toStdString());
        Write(File_DNETM_Net, c.network);
        Write(File_DNETM_DefOff, c.offsets);
        const int before = int(seams->Messages().size());
        Open(
            [&] {
                const QStringList shown = seams->Messages().mid(before);
                // ASSERT leaves the lambda on failure, so shown[0] is not read from an empty list.
                ASSERT_EQ(shown.size(), 1);
                EXPECT_TRUE(shown[0].startsWith(Lang_Texts[1108])) << shown[0].toStdString();
                EXPECT_TRUE(shown[0].endsWith(c.reason)) << shown[0].toStdString();
                EXPECT_EQ(int(editor->List_Slaves_DN.size()), c.slaves);
                // One row per slave that was read, plus the header.
                EXPECT_EQ(editor->ACG_DN_Slaves->RowCount(), c.slaves + 1);
                seams->AnswerMessage(mrNo);
                testsupport::Click(editor->Btn_OK);
                EXPECT_EQ(seams->Messages().last(),
                          Lang_Format(1109, {c.offsets == offsets ? File_DNETM_Net : File_DNETM_DefOff}));
                // Answering No cancels the OK and not the editing: the window stays open and the
                // faulty file stays as it was.
                EXPECT_TRUE(editor->IsModalShowing());
            },
            1);
        EXPECT_EQ(Read(File_DNETM_DefOff), c.offsets);
    }
    // Yes replaces the file with what the editor holds
    Write(File_DNETM_Net, Two_Slaves);
    Write(File_DNETM_DefOff, "not XML");
    Open(
        [&] {
            seams->AnswerMessage(mrYes);
            testsupport::Click(editor->Btn_OK);
            EXPECT_FALSE(editor->IsModalShowing());
        },
        1);
    // Nothing could be read from the old file, so the replacement holds None for each byte that
    // the network declares.
    EXPECT_EQ(Read(File_DNETM_DefOff),
              OffsetFile(Node({"None", "None"}, {"None", "None"}) + Node({}, {"None", "None", "None", "None"})));
}

TEST(DefOffsetChecks, ThePositionsInUseAreRecordedAndCheckedInSlaveOrder)
{
    // This test has no fixture to load the texts that the fault messages are built from.
    Load_Default_Texts();
    std::vector<std::unique_ptr<TSlave_DN>> slaves;
    // The byte counts are taken from the list lengths, so a slave's counts and its lists cannot
    // disagree.
    const auto add = [&](int id, const QStringList& in, const QStringList& out) {
        auto slave = std::make_unique<TSlave_DN>();
        slave->ID = quint8(id);
        slave->ByteIN = quint16(in.size());
        slave->ByteOUT = quint16(out.size());
        slave->SL_ByteIN = in;
        slave->SL_ByteOUT = out;
        slaves.push_back(std::move(slave));
    };
    add(3, {"9", "9"}, {"None", "0", "", "1439"});
    add(4, {}, {"x", "-7", "2"});
    TByteOffsetArray check;
    // None, empty text, "x" and "-7" are all passed over without a fault.
    EXPECT_EQ(DefOffset_Fault(slaves, check), QString());
    // The array is indexed by position and holds the slave's ID and its byte number: slave 3 has
    // "0" in its output byte 1.
    EXPECT_EQ(check[0], std::make_pair(3, 1));
    EXPECT_EQ(check[1439], std::make_pair(3, 3));
    EXPECT_EQ(check[2], std::make_pair(4, 2));
    // Position 9 is used twice, but only by input bytes, so its entry stays at the unused pair of
    // -1 and -1.
    EXPECT_EQ(check[9], std::make_pair(-1, -1));
    // The array still holds the first call's entries. The call must start afresh, or slave 3 would
    // clash with its own byte 1 at position 0 before the real clash at 1439 is found.
    add(5, {}, {"1439"});
    EXPECT_TRUE(DefOffset_Fault(slaves, check).endsWith("( First ID = 3 Byte = 3, Second ID = 5 Byte = 0)"));
}

} // namespace

// An output byte of slave 1 edited as a person edits it, then an act that
// shows the other slave's bytes or leaves: the value is in slave 1's byte and
// in the file, never in slave 2's; Enter first is the control.
TEST_F(DefOffset, AByteEditLandsInItsSlaveWhateverShowsNext)
{
    using testsupport::MemberEdit;
    using testsupport::MemberThen;
    Write(File_DNETM_Net, Two_Slaves);
    // The number after the kind of edit is the grid column: 2 is the mnemonic, 1 the offset.
    const std::vector<testsupport::MemberEditCase> edits = {
        {"text typed with the editor open", MemberEdit::Typed, 2, "breaker"},
        {"a list cell picked with the keys", MemberEdit::PickedByKeys, 1, "3"},
        {"a number typed", MemberEdit::Number, 1, "12"},
    };
    testsupport::ForEveryMemberEdit(edits, [&](const testsupport::MemberEditCase& e, MemberThen then, bool enterFirst) {
        // Without this the value saved by the previous run would be loaded again, and a lost edit
        // could pass unnoticed.
        QFile::remove(File_DNETM_DefOff);
        QString byte1, byte2;
        // Reads output byte 0 from the slave list, not from the grid, taking offset or mnemonic by
        // the edited column. value(0) gives empty text when a list is empty, where an index would
        // fail.
        const auto byteValue = [&](int slave) {
            const TSlave_DN& s = *editor->List_Slaves_DN[size_t(slave)];
            return (e.col == 1 ? s.SL_ByteOUT : s.SL_ByteOUT_M).value(0);
        };
        Open([&] {
            editor->PageControl1->SetActivePage(editor->TabSheet2);
            QApplication::setActiveWindow(editor.get());
            ASSERT_EQ(editor->Slave_Before_Select, 0);
            testsupport::MakeMemberEdit(editor->ACG_ByteOUT, 1, e, enterFirst);
            switch (then) {
            case MemberThen::ClickOnOtherItem:
                testsupport::ClickAsPerson(editor->ACG_DN_Slaves->viewport(),
                                           testsupport::CellMiddle(editor->ACG_DN_Slaves, 0, 2));
                EXPECT_EQ(editor->Slave_Before_Select, 1);
                break;
            case MemberThen::PageChange:
                testsupport::ClickPageTab(editor->PageControl1, 0);
                break;
            case MemberThen::Ok:
            case MemberThen::OkAndOpenAgain:
                testsupport::ClickAsPerson(editor->Btn_OK);
                break;
            }
            // Work that the act has put in the queue must finish before the test looks at whether
            // the window is still open.
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents();
            // A click on the other slave or a page change does not close the window, so OK is
            // pressed here and each run ends with a written file.
            if (editor->IsModalShowing())
                testsupport::ClickAsPerson(editor->Btn_OK);
        });
        // the window stores the shown slave's bytes at OK, so that a value
        // written into the wrong rows would stand in the wrong slave here
        byte1 = byteValue(0);
        byte2 = byteValue(1);
        // The second showing refills the list from the file, so here the values checked have been
        // through both writing and reading.
        if (then == MemberThen::OkAndOpenAgain)
            Open([&] {
                byte1 = byteValue(0);
                byte2 = byteValue(1);
            });
        EXPECT_EQ(byte1.toStdString(), e.value.toStdString()) << "slave 1's byte";
        EXPECT_NE(byte2.toStdString(), e.value.toStdString()) << "slave 2's byte";
        const QString file = Read(File_DNETM_DefOff);
        // The first closing tag ends slave 1's node: the value must stand before it and must not
        // stand after it.
        const qsizetype slave2 = file.indexOf(QStringLiteral("</Nodo_DNET>"));
        ASSERT_GT(slave2, 0) << file.toStdString();
        const QString attribute =
            QStringLiteral("%1=\"%2\"").arg(e.col == 1 ? QStringLiteral("Offset") : QStringLiteral("Mnemonic"), e.value);
        EXPECT_TRUE(file.left(slave2).contains(attribute)) << file.toStdString();
        EXPECT_FALSE(file.mid(slave2).contains(attribute)) << file.toStdString();
    });
}

namespace {

// Changes the first match alone. A missing text fails the test and returns the bytes unchanged, so
// replace is not called with position -1.
QByteArray ReplacedOnce(QByteArray bytes, const QByteArray& from, const QByteArray& to)
{
    const qsizetype at = bytes.indexOf(from);
    EXPECT_GE(at, 0) << from.toStdString();
    return at < 0 ? bytes : bytes.replace(at, from.size(), to);
}

// The offsets go back into the file as it was read: a comment, a slave's
// attribute, an element beside the byte lists and a row's attribute that
// the window does not show stay; another program's change since the
// showing is written over only when the user agrees.
TEST_F(DefOffset, OkKeepsWhatItDoesNotShowAndAsksBeforeItWritesOverAnotherProgramsChange)
{
    Write(File_DNETM_Net, Two_Slaves);
    // The leading comment, Note, Unit and Spare have no place in the window. They can survive OK
    // only if the editor updates the document it read instead of building a new one.
    const QByteArray original =
        "<!--offsets--><Define_Offset><Nodo_DNET Note=\"x\"><ByteIN><row Offset=\"1\" Mnemonic=\"a\" Unit=\"V\"/>"
        "<row Offset=\"2\" Mnemonic=\"\"/></ByteIN><ByteOUT><row Offset=\"3\" Mnemonic=\"\"/>"
        "<row Offset=\"4\" Mnemonic=\"\"/></ByteOUT><Spare/></Nodo_DNET><Nodo_DNET><ByteIN/><ByteOUT>"
        "<row Offset=\"5\" Mnemonic=\"\"/><row Offset=\"6\" Mnemonic=\"\"/><row Offset=\"7\" Mnemonic=\"\"/>"
        "<row Offset=\"8\" Mnemonic=\"\"/></ByteOUT></Nodo_DNET></Define_Offset><!--SW_VERSION = 1.000-->";
    // The function shows the editor, lets the other program act while it is open, then presses OK.
    // It reports true only when the window closed with mrOk.
    const testsupport::WriterUnderTest writer{
        File_DNETM_DefOff, original, Lang_Format(1047, {File_DNETM_DefOff}), Lang_Format(1109, {File_DNETM_DefOff}),
        [&](const std::function<void()>& between) {
            return Open([&] {
                between();
                testsupport::Click(editor->Btn_OK);
            }) == mrOk;
        }};
    // Three kinds of outside change: a value the window shows, an attribute it does not show, and
    // an extra row that gives the first slave three input rows where the network declares two.
    const testsupport::FormatEdits edits{
        [](const QByteArray& read) { return ReplacedOnce(read, "Offset=\"3\"", "Offset=\"9\""); },
        [](const QByteArray& read) { return ReplacedOnce(read, "Note=\"x\"", "Note=\"y\""); },
        [](const QByteArray& read) {
            return ReplacedOnce(read, "<ByteIN>", "<ByteIN><row Offset=\"10\" Mnemonic=\"t\"/>");
        },
    };
    const QByteArray written = testsupport::PlayOtherProgramActs(*seams, writer, edits);
    EXPECT_EQ(written.toStdString(), original.toStdString()) << "offsets shown and confirmed are the file they were";
}

// A slave whose bytes shrank loses the rows past them; a slave the network
// no longer has loses its element; a new one gets its own.
TEST_F(DefOffset, RowsAndSlavesPastTheNetworkLeaveAndWhatStaysKeepsItsAttributes)
{
    Write(File_DNETM_Net, "<DNET_Net><row ID=\"10\" NB_IN=\"1\" NB_OUT=\"0\" Mnemonic=\"a\"/></DNET_Net>");
    Write(File_DNETM_DefOff, "<Define_Offset><Nodo_DNET Note=\"x\"><ByteIN><row Offset=\"1\" Mnemonic=\"a\" Unit=\"V\"/>"
                             "<row Offset=\"2\" Mnemonic=\"\"/></ByteIN><ByteOUT/></Nodo_DNET>"
                             "<Nodo_DNET Note=\"gone\"/></Define_Offset>");
    EXPECT_EQ(Open([&] { testsupport::Click(editor->Btn_OK); }), mrOk);
    // The one declared input byte keeps its Unit and the slave keeps its Note, while the second
    // row and the second node are gone. The version comment is added although the file read had
    // none.
    EXPECT_EQ(Read(File_DNETM_DefOff),
              "<Define_Offset><Nodo_DNET Note=\"x\"><ByteIN><row Offset=\"1\" Mnemonic=\"a\" Unit=\"V\"/></ByteIN>"
              "<ByteOUT/></Nodo_DNET></Define_Offset><!--SW_VERSION = 1.000-->");
}

} // namespace
