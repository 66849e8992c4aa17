// The frame's rules as each of the SNMP manager, S7 and IEC 61850 server
// editors keeps them: rows below the first empty key go only after the
// question, a file longer than the table is cut with a warning, and an
// unreadable file is reported and replaced only after the question.

#include "app/tables/network/iec61850/UIEC61850_Variables.h"
#include "app/tables/network/s7/US7_Protocol_Set_Access.h"
#include "app/tables/network/snmp/USNMPManagerAccess.h"
#include "tests/app/tables/common/TableEditorFixture.h"
#include "tests/app/tables/common/ValidFirstRows.h"

#include <ostream>

namespace {

struct EditorFile {
    const char* name;
    std::function<TableEditorFrame*()> make; // sets the file path, then creates the editor
    QString* path;
    int rows;              // data rows of the first table
    QString keyAttribute;
    QString keyTitle;      // the key column's title, as OK's questions name it
    QString open, close;   // around the rows of the first table in a file
};

void PrintTo(const EditorFile& editor, std::ostream* os)
{
    *os << editor.name;
}

const std::vector<EditorFile>& Editors()
{
    static const std::vector<EditorFile> editors = {
        {"SNMPManager",
         [] {
             File_SNMP_Manager = Path_Project + "/SNMP_Manager.xml";
             return platform::CreateForm<TFSNMPManagerAccess>();
         },
         &File_SNMP_Manager, 512, "IP_Address", "IP Address", "<SNMP_Manager_Access>", "</SNMP_Manager_Access>"},
        {"S7",
         [] {
             File_S7_Protocol = Path_Project + "/S7_Protocol.xml";
             return platform::CreateForm<TFS7_Protocol_Set_Access>();
         },
         &File_S7_Protocol, 512, "PLC_Address", "PLC Address", "<S7_Protocol><S7_Protocol_Read>",
         "</S7_Protocol_Read><S7_Protocol_Write/></S7_Protocol>"},
        {"IEC61850Variables",
         [] {
             File_IEC61850_Variables = Path_Project + "/IEC61850_Variables.xml";
             return platform::CreateForm<TFIEC61850_Variables>();
         },
         &File_IEC61850_Variables, 50, "Name", "Name", "<IEC61850_Variables>", "</IEC61850_Variables>"},
    };
    return editors;
}

class OneFileTableRules : public ::testing::TestWithParam<EditorFile> {
protected:
    void SetUp() override
    {
        Load_Default_Texts();
        Path_Project = testsupport::TestFolder() + "/PROJECTS/Plant";
        QDir().mkpath(Path_Project);
        seams = std::make_unique<platform::ModalSeams>();
        editor.reset(GetParam().make());
    }

    QString Path() const { return *GetParam().path; }
    TExColumnGrid* Grid() const { return editor->Grid(0); }
    // A first row of the first table that the editor's rules take.
    QStringList ValidRow() const { return testsupport::ValidFirstRowOf(editor->objectName(), Grid()->objectName()); }

    TModalResult Open(const std::function<void()>& work, int boxesAtShow = 0)
    {
        seams->HandleModal(*editor, [&] {
            work();
            if (editor->IsModalShowing())
                editor->Btn_Cancel->Click();
        });
        for (int i = 0; i < boxesAtShow; ++i)
            seams->AnswerMessage(mrOk);
        return editor->ShowModal();
    }
    void Fill(int row) const
    {
        const QStringList cells = ValidRow();
        ASSERT_FALSE(cells.isEmpty());
        for (int c = 0; c < cells.size(); ++c)
            Grid()->SetAllCells(c + 1, row, cells[c]);
    }
    // A file of `count` rows whose keys are "1", "2", ...
    QString FileOf(int count) const
    {
        QString rows;
        for (int i = 1; i <= count; ++i)
            rows += QStringLiteral("<row Enable=\"N\" %1=\"%2\"/>").arg(GetParam().keyAttribute).arg(i);
        return GetParam().open + rows + GetParam().close;
    }
    static QString Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    static void Write(const QString& path, const QString& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    std::unique_ptr<platform::ModalSeams> seams;
    std::unique_ptr<TableEditorFrame> editor;
};

TEST_P(OneFileTableRules, RowsBelowTheFirstEmptyKeyGoOnlyAfterTheQuestion)
{
    const auto fillOneAndThree = [&] {
        Fill(1);
        Fill(3);
    };
    EXPECT_EQ(Open([&] {
                  fillOneAndThree();
                  seams->AnswerMessage(mrNo);
                  editor->Btn_OK->Click();
              }),
              mrCancel);
    EXPECT_EQ(seams->Messages(), QStringList{RowsBelowQuestion(2, GetParam().keyTitle)});
    EXPECT_FALSE(QFile::exists(Path()));

    EXPECT_EQ(Open([&] {
                  fillOneAndThree();
                  seams->AnswerMessage(mrYes);
                  editor->Btn_OK->Click();
              }),
              mrOk);
    Open([&] {
        EXPECT_EQ(editor->UsedRows(0), 1);
        EXPECT_EQ(Grid()->AllCells(2, 3), "");
    });
}

TEST_P(OneFileTableRules, AFileLongerThanTheTableIsCutWithAWarning)
{
    const int rows = GetParam().rows;
    Write(Path(), FileOf(rows));
    EXPECT_EQ(Open([&] { editor->Btn_OK->Click(); }), mrOk);
    EXPECT_EQ(seams->Messages(), QStringList());

    Write(Path(), FileOf(rows + 1));
    EXPECT_EQ(Open([&] {
                  EXPECT_EQ(Grid()->AllCells(2, rows), QString::number(rows));
                  EXPECT_EQ(editor->UsedRows(0), rows);
                  editor->Btn_OK->Click();
              },
                   1),
              mrOk);
    EXPECT_EQ(seams->Messages(), QStringList{Lang_Texts[1256]});
    const QString written = Read(Path());
    EXPECT_EQ(written.count("<row "), rows);
    EXPECT_TRUE(written.contains(QStringLiteral("%1=\"%2\"").arg(GetParam().keyAttribute).arg(rows)));
    EXPECT_FALSE(written.contains(QStringLiteral("%1=\"%2\"").arg(GetParam().keyAttribute).arg(rows + 1)));
}

TEST_P(OneFileTableRules, AnUnreadableFileIsReportedAndReplacedOnlyAfterTheQuestion)
{
    Write(Path(), "<" + GetParam().keyAttribute + "><row");
    const QString broken = Read(Path());
    EXPECT_EQ(Open(
                  [&] {
                      Fill(1);
                      seams->AnswerMessage(mrNo);
                      editor->Btn_OK->Click();
                  },
                  1),
              mrCancel);
    ASSERT_EQ(seams->Messages().size(), 2);
    EXPECT_TRUE(seams->Messages()[0].startsWith(Lang_Texts[1108])) << seams->Messages()[0].toStdString();
    EXPECT_EQ(seams->Messages()[0].count(Path()), 1) << "the file is named once";
    EXPECT_EQ(seams->Messages()[1], Lang_Format(1109, {Path()}));
    EXPECT_EQ(Read(Path()), broken);

    EXPECT_EQ(Open(
                  [&] {
                      Fill(1);
                      seams->AnswerMessage(mrYes);
                      editor->Btn_OK->Click();
                  },
                  1),
              mrOk);
    EXPECT_TRUE(Read(Path()).startsWith(GetParam().open + "<row Enable=\"Y\""));
}

TEST_P(OneFileTableRules, DeleteAsksWithTheRowNumberAndNoKeepsTheRow)
{
    Open([&] {
        for (int r = 1; r <= 4; ++r) {
            Fill(r);
            Grid()->SetAllCells(2, r, ValidRow()[1] + QString::number(r));
        }
        Grid()->FocusCell(2, 3);
        seams->AnswerMessage(mrNo);
        editor->Btn_DelRow->Click();
        EXPECT_EQ(seams->Messages().last(), "Are you sure to delete the Row number 3");
        EXPECT_EQ(Grid()->AllCells(2, 3), ValidRow()[1] + "3");
        seams->AnswerMessage(mrYes);
        editor->Btn_DelRow->Click();
        EXPECT_EQ(Grid()->AllCells(2, 3), ValidRow()[1] + "4");
        EXPECT_EQ(Grid()->AllCells(2, 4), "");

        // a row copied in this showing pastes into an empty row
        editor->Btn_CopyRow->Click();
        Grid()->FocusCell(2, 6);
        editor->Btn_PasteRow->Click();
        EXPECT_EQ(Grid()->AllCells(2, 6), ValidRow()[1] + "4");
    });
    // the copy is forgotten at the next showing
    Open([&] {
        seams->AnswerMessage(mrOk);
        editor->Btn_PasteRow->Click();
        EXPECT_EQ(seams->Messages().last(), "Error!!! Copy a valid row before Paste it");
    });
}

// Every question whose Yes loses data is answered by Enter as the user
// pressing it at once: the default answer keeps the rows, the window and the
// file as they were. The rows question puts the first row with an empty key
// in view as the current cell, so the user sees from where rows would go.
TEST_P(OneFileTableRules, QuestionsThatProtectDataKeepItOnEnter)
{
    const int last = Grid()->RowCount() - 1;
    const QString key = ValidRow()[1];
    const struct {
        const char* question;
        QString text;
        std::function<void()> act;    // while the window is open, the question answered by Enter
        std::function<void()> check;  // while the window is still open
    } cases[] = {
        {"rows below an empty key", RowsBelowQuestion(2, GetParam().keyTitle),
         [&] {
             Fill(1);
             Fill(3);
             Grid()->FocusCell(1, 1);
             editor->Btn_OK->Click();
         },
         [&] {
             EXPECT_TRUE(editor->IsModalShowing()) << "nothing saved, the window stays";
             EXPECT_EQ(Grid()->RealRowIndex(Grid()->Row()), 2) << "the first row with an empty key is current";
             EXPECT_EQ(Grid()->RealColIndex(Grid()->Col()), 2) << "its key cell";
             EXPECT_EQ(Grid()->AllCells(2, 3), key);
         }},
        {"delete a row", "Are you sure to delete the Row number 1",
         [&] {
             Fill(1);
             Grid()->FocusCell(2, 1);
             editor->Btn_DelRow->Click();
         },
         [&] { EXPECT_EQ(Grid()->AllCells(2, 1), key); }},
        {"paste over a used row", Lang_Texts[1100],
         [&] {
             Fill(1);
             Fill(2);
             Grid()->SetAllCells(2, 2, key + "2");
             Grid()->FocusCell(2, 1);
             editor->Btn_CopyRow->Click();
             Grid()->FocusCell(2, 2);
             editor->Btn_PasteRow->Click();
         },
         [&] { EXPECT_EQ(Grid()->AllCells(2, 2), key + "2"); }},
        {"insert a row pushing the last used row out", Lang_Texts[1106],
         [&] {
             Fill(last);
             Grid()->FocusCell(2, 1);
             editor->Btn_InsRow->Click();
         },
         [&] { EXPECT_EQ(Grid()->AllCells(2, last), key); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        QFile::remove(Path());
        Open([&] {
            const int before = int(seams->Shown().size());
            seams->AnswerMessageWithEnter();
            c.act();
            ASSERT_EQ(int(seams->Shown().size()), before + 1);
            EXPECT_EQ(seams->Shown().back().text, c.text);
            EXPECT_EQ(seams->Shown().back().defaultButton, mbNo);
            c.check();
        });
        EXPECT_FALSE(QFile::exists(Path())) << "Cancel after the question writes nothing";
    }

    // An unreadable file stays when the question to replace it is answered by Enter.
    Write(Path(), "<" + GetParam().keyAttribute + "><row");
    const QString broken = Read(Path());
    EXPECT_EQ(Open(
                  [&] {
                      Fill(1);
                      seams->AnswerMessageWithEnter();
                      editor->Btn_OK->Click();
                      EXPECT_EQ(seams->Shown().back().text, Lang_Format(1109, {Path()}));
                      EXPECT_EQ(seams->Shown().back().defaultButton, mbNo);
                  },
                  1),
              mrCancel);
    EXPECT_EQ(Read(Path()), broken);
}

INSTANTIATE_TEST_SUITE_P(Editors, OneFileTableRules, ::testing::ValuesIn(Editors()),
                         [](const ::testing::TestParamInfo<EditorFile>& info) { return std::string(info.param.name); });

} // namespace
