// Set Communication with "ParGen.xml" written by another program while the
// window is open, and the forms other programs and people give the file:
// OK merges into a file that still reads (what the user did not change keeps
// the other program's value), asks before replacing one that no longer
// reads (No keeps the file byte for byte and the window open), and keeps
// what it does not write: comments and instructions inside an element, a
// document type and instructions with their carriage returns, entities as
// declared, a note written twice, one version comment in any spacing. A
// write by another program after OK looked at the file and before it wrote
// is refused: that program's file stays and the window stays open.

#include "tests/app/communication/ConfigurationRoadFixture.h"

#include "platform/core/files/FileReplacement.h"
#include "grid/engine/ExGrid.h"

#include <QRegularExpression>

#include <cctype>

namespace {

using roadtest::ConfigurationRoad;

using configfiles::LoRaTable;
using configfiles::Parameters;
using configfiles::TrapTable;

QByteArray Rewritten(QByteArray bytes, const QByteArray& from, const QByteArray& to)
{
    EXPECT_TRUE(bytes.contains(from)) << from.toStdString();
    return bytes.replace(from, to);
}

class WrittenMeanwhile : public ConfigurationRoad {
protected:
    // Opens Set Communication on `before`, has `meanwhile` written while it
    // is open ("-": the file removed), runs `edit`, presses OK answering its
    // question `answer`; tells whether the window closed.
    bool OkAfter(const QByteArray& before, const QByteArray& meanwhile, TModalResult answer,
                 const std::function<void()>& edit = {})
    {
        testsupport::WriteFileBytes(File_ParGen, before);
        bool closed = false;
        seams->HandleModal(*FParGen, [&] {
            if (meanwhile == "-")
                QFile::remove(File_ParGen);
            else
                testsupport::WriteFileBytes(File_ParGen, meanwhile);
            if (edit)
                edit();
            if (answer != mrNone)
                seams->AnswerMessage(answer);
            testsupport::Click(FParGen->Btn_OK);
            closed = !FParGen->IsModalShowing();
            if (!closed)
                FParGen->SetModalResult(mrCancel);
        });
        main->Btn_Click(main->Btn_Prm_Gen);
        return closed;
    }

    // The file as Set Communication's OK writes it from `file`.
    QByteArray AsWritten(const QByteArray& file)
    {
        testsupport::WriteFileBytes(File_ParGen, file);
        EXPECT_TRUE(OkIn(main->Btn_Prm_Gen, *FParGen, FParGen->Btn_OK, 0).isEmpty());
        return testsupport::ReadFileBytes(File_ParGen);
    }
};

TEST_F(WrittenMeanwhile, SetCommunicationMergesAFileThatReadsAndAsksBeforeReplacingOneThatDoesNot)
{
    const QByteArray written = AsWritten(Parameters("LoRa_Transmit_Interval", "60"));
    ASSERT_TRUE(written.contains("<Eth_Conn_Device_Name>gw</Eth_Conn_Device_Name>"));
    const struct {
        const char* label;
        QByteArray meanwhile;
        QByteArray after; // empty: asked, and No keeps `meanwhile`; "-": what the window holds, written anew
    } cases[] = {
        {"written again as it was", written, written},
        {"a shown value edited", Rewritten(written, ">gw<", ">gw-north<"), Rewritten(written, ">gw<", ">gw-north<")},
        {"an element no field shows edited", Rewritten(written, ">60<", ">900<"), Rewritten(written, ">60<", ">900<")},
        {"an element inserted at the top", Rewritten(written, "<Par_Gen>", "<Par_Gen><Note>by the NS console</Note>"),
         Rewritten(written, "<Par_Gen>", "<Par_Gen><Note>by the NS console</Note>")},
        {"a mistyped end tag", Rewritten(Rewritten(written, ">60<", ">900<"), "</LoRa_Transmit_Interval>", "</LoRa_Transmit_Intervall>"), {}},
        {"cut in the middle", written.left(written.size() / 2), {}},
        {"removed", "-", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        NewMessages();
        if (c.after.isEmpty()) {
            EXPECT_FALSE(OkAfter(written, c.meanwhile, mrNo));
            EXPECT_EQ(NewMessages(), QStringList{Lang_Format(2933, {File_ParGen})});
            EXPECT_EQ(testsupport::ReadFileBytes(File_ParGen), c.meanwhile);
            EXPECT_TRUE(OkAfter(written, c.meanwhile, mrYes));
            EXPECT_EQ(NewMessages(), QStringList{Lang_Format(2933, {File_ParGen})});
        } else {
            EXPECT_TRUE(OkAfter(written, c.meanwhile, mrNone));
            EXPECT_EQ(NewMessages(), QStringList());
        }
        const QByteArray after = testsupport::ReadFileBytes(File_ParGen);
        if (c.after.isEmpty() || c.after == "-") {
            // What the window holds, written anew: the element no field shows is gone.
            EXPECT_TRUE(after.contains("<Eth_Conn_Device_Name>gw</Eth_Conn_Device_Name>")) << after.toStdString();
            EXPECT_FALSE(after.contains("LoRa_Transmit_Interval")) << after.toStdString();
            EXPECT_EQ(after.count("SW_VERSION"), 1);
        } else {
            EXPECT_EQ(after.toStdString(), c.after.toStdString());
        }
    }
    // The user's edit and the other program's edit of another element both land.
    EXPECT_TRUE(OkAfter(written, Rewritten(written, ">60<", ">900<"), mrNone,
                        [] { FParGen->E_SNMP_Agent_Contact->SetText(QStringLiteral("ops")); }));
    EXPECT_EQ(testsupport::ReadFileBytes(File_ParGen).toStdString(),
              Rewritten(Rewritten(written, ">60<", ">900<"), "<SNMP_Agent_Contact/>", "<SNMP_Agent_Contact>ops</SNMP_Agent_Contact>")
                  .toStdString());
}

TEST_F(WrittenMeanwhile, AWriteWhileOkWritesIsRefusedNotLost)
{
    const QByteArray written = AsWritten(Parameters("LoRa_Transmit_Interval", "60"));
    const QByteArray late = Rewritten(written, ">60<", ">900<");
    for (const QByteArray& meanwhile : {written, Rewritten(written, ">gw<", ">gw-north<")}) {
        SCOPED_TRACE(meanwhile == written ? "file as read at OK" : "file merged into at OK");
        NewMessages();
        platform::SetBeforeReplacementLockForTesting(
            [&](const QString& target) { testsupport::WriteFileBytes(target, late); });
        EXPECT_FALSE(OkAfter(written, meanwhile, mrOk)) << "the window stays open";
        platform::SetBeforeReplacementLockForTesting({});
        const QStringList messages = NewMessages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(File_ParGen)) << messages[0].toStdString();
        EXPECT_EQ(testsupport::ReadFileBytes(File_ParGen).toStdString(), late.toStdString());
    }
}

// What OK does not write stays as it was read, and the banks built from the
// file are those of the file without these forms.
TEST_F(WrittenMeanwhile, OkKeepsWhatItDoesNotWrite)
{
    const QByteArray plain = Parameters("SNMP_Agent_Contact", "north");
    const std::pair<QByteArray, QByteArray> banks = BanksOf(plain);
    const struct {
        const char* label;
        QByteArray file;
        QList<QByteArray> kept; // byte runs OK leaves as they stand
    } cases[] = {
        {"a comment inside a shown element",
         Rewritten(plain, "0001</LoRa_JoinEUI>", "0001<!-- from the NS console --></LoRa_JoinEUI>"),
         {"0001<!-- from the NS console --></LoRa_JoinEUI>"}},
        {"an instruction inside a shown element", Rewritten(plain, ">north<", ">north<?checked yes?><"),
         {">north<?checked yes?></SNMP_Agent_Contact>"}},
        {"a document type and an instruction with carriage returns",
         "<?xml version=\"1.0\"?>\r\n<?xml-stylesheet type=\"text/xsl\"\r\n href=\"gw.xsl\"?>\r\n<!DOCTYPE Par_Gen [\r\n"
         "<!ELEMENT Par_Gen ANY>\r\n]>\r\n"
             + plain,
         {"<?xml-stylesheet type=\"text/xsl\"\r\n href=\"gw.xsl\"?>", "<!DOCTYPE Par_Gen [\r\n<!ELEMENT Par_Gen ANY>\r\n]>"}},
        {"an entity the document type declares", "<!DOCTYPE Par_Gen [<!ENTITY site \"north\">]>" + Rewritten(plain, ">north<", ">&site;<"),
         {"<!DOCTYPE Par_Gen [<!ENTITY site \"north\">]>"}},
        {"a note written twice", Rewritten(plain, "</Par_Gen>", "<Note>a</Note><Note>b</Note></Par_Gen>"),
         {"<Note>a</Note><Note>b</Note>"}},
        {"a version comment with blanks", plain + "<!--  SW_VERSION =  1.000 -->", {"<!--  SW_VERSION =  1.000 -->"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::pair<QByteArray, QByteArray> built = BanksOf(c.file);
        EXPECT_EQ(built.first.toHex(), banks.first.toHex());
        EXPECT_EQ(built.second.toHex(), banks.second.toHex());
        testsupport::WriteFileBytes(File_ParGen, c.file);
        EXPECT_TRUE(OkIn(main->Btn_Prm_Gen, *FParGen, FParGen->Btn_OK, 0).isEmpty());
        const QByteArray after = testsupport::ReadFileBytes(File_ParGen);
        for (const QByteArray& run : c.kept)
            EXPECT_TRUE(after.contains(run)) << run.toStdString() << "\n" << after.toStdString();
        EXPECT_EQ(after.count("SW_VERSION"), 1) << after.toStdString();
        ExpectBanks(banks);
    }
}

// A file whose elements stand on lines of their own keeps them there, with
// its line ends, through every OK; the banks are those of the same file in
// one piece.
TEST_F(WrittenMeanwhile, OkKeepsTheLayoutOfTheFile)
{
    const QByteArray plain = Parameters("SNMP_Agent_Contact", "north");
    const std::pair<QByteArray, QByteArray> banks = BanksOf(plain);
    for (const QByteArray& lineEnd : {QByteArray("\r\n"), QByteArray("\n")}) {
        SCOPED_TRACE(lineEnd == "\n" ? "LF" : "CRLF");
        QByteArray pretty = "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + lineEnd + "<Par_Gen>" + lineEnd;
        QByteArray body = plain.mid(plain.indexOf('>') + 1);
        body.chop(QByteArray("</Par_Gen>").size());
        for (const QByteArray& element : body.split('<')) {
            if (element.isEmpty())
                continue;
            pretty += (element.startsWith('/') ? QByteArray() : "  ") + QByteArray("<") + element;
            if (element.startsWith('/'))
                pretty += lineEnd;
        }
        pretty += "</Par_Gen>" + lineEnd;
        testsupport::WriteFileBytes(File_ParGen, pretty);
        EXPECT_TRUE(OkIn(main->Btn_Prm_Gen, *FParGen, FParGen->Btn_OK, 0).isEmpty());
        const QByteArray once = testsupport::ReadFileBytes(File_ParGen);
        EXPECT_TRUE(once.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>" + lineEnd + "<Par_Gen>" + lineEnd + "  <"))
            << once.toStdString();
        for (const QByteArray& line : once.split('\n')) {
            EXPECT_LE(line.count("</"), 1) << "two elements on one line: " << line.toStdString();
            EXPECT_EQ(line.endsWith('\r'), lineEnd == "\r\n" && !line.isEmpty()) << line.toStdString();
        }
        EXPECT_EQ(once.count("SW_VERSION"), 1);
        for (const QByteArray& line : pretty.split('\n'))
            EXPECT_TRUE(once.contains(line)) << "a line of the file is not kept: " << line.toStdString();
        EXPECT_TRUE(OkIn(main->Btn_Prm_Gen, *FParGen, FParGen->Btn_OK, 0).isEmpty());
        EXPECT_EQ(testsupport::ReadFileBytes(File_ParGen).toStdString(), once.toStdString()) << "a second OK changes the file";
        ExpectBanks(banks);
    }
}

// A row of a table by letter: a, b and c as the file holds them, each with an
// attribute no column shows; their capitals the same rows as the user
// edited them; d a row the user adds.
QByteArray UplinkRow(char letter)
{
    const char lower = char(std::tolower(letter));
    const struct {
        int start, size, edited;
    } rows[] = {{0, 10, 8}, {10, 4, 5}, {20, 2, 3}, {40, 2, 2}};
    const auto& r = rows[lower - 'a'];
    return R"(<row Enable="Y" StartByte=")" + QByteArray::number(r.start) + R"(" NumByte=")"
        + QByteArray::number(letter == lower ? r.size : r.edited)
        + R"(" OnChange="Y" OnCMD="N" OnTimer="N" Time="" FPort="" Mnemonic="")"
        + (lower == 'd' ? QByteArray() : " Unit=\"" + QByteArray(1, lower) + "\"") + "/>";
}

QByteArray TrapRowOf(char letter)
{
    const char lower = char(std::tolower(letter));
    const char* descriptions[] = {"lantern", "heater", "pump", "valve"};
    QByteArray row = configfiles::TrapRow("Y", "public", descriptions[lower - 'a']);
    if (letter != lower)
        row.replace(R"(NumBits="16")", R"(NumBits="8")");
    if (lower != 'd')
        row.replace("/>", " Unit=\"" + QByteArray(1, lower) + "\"/>");
    return row;
}

// A table editor's file written by another program while the window is
// open, with rows moved or removed, and the user's own edit, deletion or
// new row: OK leaves that program's rows, each once, in its order, with the
// user's work applied, and Update Device builds from it.
TEST_F(WrittenMeanwhile, TableRowsAreFoundWhereAnotherProgramMovedThem)
{
    testsupport::WriteFileBytes(File_ParGen, Parameters());
    // What the user does: '-' nothing, 'e' edits grid row `row`, 'd'
    // deletes it, 'i' adds row d above it. `twice`: the window still holds
    // two equal rows at OK, which a table of distinct rows refuses (the
    // window stays open and writes nothing).
    const struct {
        const char* label;
        const char* before;
        const char* meanwhile;
        char act;
        int row;
        const char* after;
        bool twice = false;
    } cases[] = {
        {"two rows swapped", "abc", "bac", '-', 0, "bac"},
        {"two rows swapped; the moved row edited", "abc", "bac", 'e', 1, "bAc"},
        {"two rows swapped; the moved row deleted", "abc", "bac", 'd', 1, "bc"},
        {"two rows swapped; a row added between them", "abc", "bac", 'i', 2, "badc"},
        {"two rows swapped; a row added first", "abc", "bac", 'i', 1, "bdac"},
        {"the first row moved last", "abc", "bca", '-', 0, "bca"},
        {"the first row moved last; it is edited", "abc", "bca", 'e', 1, "bcA"},
        {"the first row moved last; it is deleted", "abc", "bca", 'd', 1, "bc"},
        {"the last row moved first", "abc", "cab", '-', 0, "cab"},
        {"the last row moved first; it is edited", "abc", "cab", 'e', 3, "Cab"},
        {"the last row moved first; it is deleted", "abc", "cab", 'd', 3, "ab"},
        {"three rows reversed", "abc", "cba", '-', 0, "cba"},
        {"three rows reversed; the first edited", "abc", "cba", 'e', 1, "cbA"},
        {"three rows reversed; the middle deleted", "abc", "cba", 'd', 2, "ca"},
        {"a row removed", "abc", "ac", '-', 0, "ac"},
        {"a row removed; another edited", "abc", "ac", 'e', 3, "aC"},
        {"a row removed; the user edited it", "abc", "ac", 'e', 2, "aBc"},
        {"a row removed; another deleted", "abc", "ac", 'd', 1, "c"},
        {"a row removed; the user deleted it too", "abc", "ac", 'd', 2, "ac"},
        {"one of two equal rows removed", "aab", "ab", '-', 0, "ab", true},
        {"one of two equal rows removed; the first edited", "aab", "ab", 'e', 1, "Ab", true},
        {"one of two equal rows removed; the second edited", "aab", "ab", 'e', 2, "Ab", true},
        {"one of two equal rows removed; the other row edited", "aab", "ab", 'e', 3, "aB", true},
        {"one of two equal rows removed; the first deleted", "aab", "ab", 'd', 1, "ab"},
        {"one of two equal rows removed; the second deleted", "aab", "ab", 'd', 2, "ab"},
        {"one of two equal rows removed; the other row deleted", "aab", "ab", 'd', 3, "a", true},
    };
    const struct {
        const char* label;
        TableEditorFrame* editor;
        TLbButton* step;
        QString path;
        QByteArray (*row)(char);
        QByteArray (*file)(const QByteArray&, const QByteArray&);
        int editColumn;
        bool distinct;
    } tables[] = {
        {"LoRaWAN uplink", FLoRa_Set_Access, main->Btn_LoRaWAN_Access, File_LoRaWAN_SetAccess, UplinkRow, LoRaTable, 3, false},
        {"SNMP traps read", FSNMP_Trap_Access, main->Btn_SNMP_Trap, File_SNMP_Trap, TrapRowOf, TrapTable, 10, true},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.label);
        const QList<TableColumn>& columns = t.editor->Description().sections[0].columns;
        const auto file = [&](const char* letters) {
            QByteArray rows;
            for (const char* l = letters; *l; ++l)
                rows += t.row(*l);
            return t.file(rows, {}) + "<!--SW_VERSION = " + t.editor->Description().version.toUtf8() + "-->";
        };
        const auto cell = [&](char letter, int column) {
            const QRegularExpression value(QStringLiteral(" %1=\"([^\"]*)\"").arg(columns[column - 1].attribute));
            return value.match(QString::fromUtf8(t.row(letter))).captured(1);
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.label);
            testsupport::WriteFileBytes(t.path, file(c.before));
            NewMessages();
            const bool refused = t.distinct && c.twice;
            seams->HandleModal(*t.editor, [&] {
                testsupport::WriteFileBytes(t.path, file(c.meanwhile));
                TExStringGrid* grid = t.editor->StringGrid(0);
                if (c.act == 'e') {
                    const char letter = char(std::toupper(c.before[c.row - 1]));
                    grid->SetAllCells(t.editColumn, c.row, cell(letter, t.editColumn));
                } else if (c.act == 'd' || c.act == 'i') {
                    grid->FocusCell(2, c.row);
                    if (c.act == 'd')
                        seams->AnswerMessage(mrYes);
                    testsupport::Click(c.act == 'd' ? t.editor->Btn_DelRow : t.editor->Btn_InsRow);
                    if (c.act == 'i')
                        for (int column = 1; column <= columns.size(); ++column)
                            grid->SetAllCells(column, c.row, cell('d', column));
                }
                if (refused)
                    seams->AnswerMessage(mrOk);
                testsupport::Click(t.editor->Btn_OK);
                EXPECT_EQ(t.editor->IsModalShowing(), refused);
                if (t.editor->IsModalShowing())
                    t.editor->SetModalResult(mrCancel);
            });
            main->Btn_Click(t.step);
            EXPECT_EQ(NewMessages().size(), (c.act == 'd' ? 1 : 0) + (refused ? 1 : 0))
                << "the question of the deletion, the refusal of equal rows";
            const QByteArray after = testsupport::ReadFileBytes(t.path);
            const QByteArray expected = refused ? file(c.meanwhile) : file(c.after);
            EXPECT_EQ(after.toStdString(), expected.toStdString());
            // Update Device builds from that file without a word (one
            // written otherwise has failed above, and may well be refused).
            if (!refused && after == expected)
                EXPECT_EQ(UpdateDevice(true), QStringList());
        }
    }
}

} // namespace
