// The IEC 61850 client window: byte placement, row checks, the catalog, the
// tree and the file round trip, opened directly under the modal seams.

#include "app/shell/buttons/LbButton.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/network/iec61850/UIEC_61850_Access.h"
#include "app/tables/network/iec61850/UIEC_Client_Decode.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/ui/controls/lists/ListBox.h"
#include "platform/ui/window/ModalSeams.h"
#include "platform/ui/controls/TreeView.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/app/tables/common/MemberEdits.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KeyPresses.h"
#include "tests/support/OtherProgramActs.h"
#include "tests/support/TempExeFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives the client window through its own handlers and through clicks and keys, then checks the
// grids, the records behind them and the file that OK writes. A test holds one form and may open
// it several times, so a later opening reads what an earlier OK saved. Devices are added from SCL
// files by way of the catalog folder, and picks in a device's tree fill the variable grid or the
// data set grid. The members grid shows one data set at a time, and many tests check that an edit
// there reaches that set's record and no other. Dialog answers and file choices must be queued
// before the call that needs them.
const QString Ied1Fixture = QStringLiteral(CONFIGURATOR_FIXTURES "/iec/IED1.icd");

class IecAccess : public ::testing::Test {
protected:
    // The global paths are set before the form exists, and the seams are in place before the form
    // is created, so that a dialog never waits for a person.
    void SetUp() override
    {
        Load_Default_Texts();
        Path_Project = testsupport::TestFolder() + "/PROJECTS/Plant";
        QDir().mkpath(Path_Project);
        File_IEC_61850_Client = Path_Project + "/IEC_61850_Client.xml";
        seams = std::make_unique<platform::ModalSeams>();
        form.reset(platform::CreateForm<TFIEC_61850_Access>());
    }

    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // failed comparison in the test.
    static QString Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    static void WriteClientFile(const QString& text)
    {
        QFile file(File_IEC_61850_Client);
        // A failed ASSERT leaves only this helper; the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    // The member edits the paired-window tables play in this window's grid.
    static std::vector<testsupport::MemberEditCase> MemberEdits()
    {
        // The numbers are columns of the members grid, where 3 to 7 are position, start bit,
        // conversion, factor and mnemonic. The three cases thus edit the mnemonic, the conversion
        // and the position, each by another way of typing or picking.
        return {
            {"text typed with the editor open", testsupport::MemberEdit::Typed, 7, "breaker"},
            {"a list cell picked with the keys", testsupport::MemberEdit::PickedByKeys, 5, "ItoF/FtoI"},
            {"a number typed", testsupport::MemberEdit::Number, 3, "12"},
        };
    }

    // Shows the window; `work` runs while it is open. `boxesAtShow` boxes
    // shown while it opens are answered OK.
    TModalResult Open(const std::function<void()>& work, int boxesAtShow = 0)
    {
        // The handler is registered before ShowModal because that call returns only once the
        // window is closed. If work has not closed the window itself, Cancel does, so a test that
        // never presses OK still ends and saves nothing by OK.
        seams->HandleModal(*form, [&] {
            work();
            if (form->IsModalShowing())
                form->Btn_Cancel->Click();
        });
        // These answers serve boxes that come up during the opening, before work has a chance to
        // queue its own.
        for (int i = 0; i < boxesAtShow; ++i)
            seams->AnswerMessage(mrOk);
        return form->ShowModal();
    }

    // Adds the fixture (or `path`) as a device through the open dialog,
    // answering the boxes it shows.
    void AddDevice(const QString& path = Ied1Fixture, const QList<TModalResult>& answers = {})
    {
        // The file and the answers wait in the seams before the handler runs, since it opens its
        // dialogs within the call. Answers are used in the order in which the boxes appear.
        seams->ChooseFile(path);
        for (TModalResult answer : answers)
            seams->AnswerMessage(answer);
        form->Btn_Add_IEC_DeviceClick(nullptr);
    }

    // Selects the tree node whose object has this reference or name.
    void Pick(int device, const std::function<bool(QTreeWidgetItem*)>& match)
    {
        // Setting the index from code is followed by the click handler by hand, so that the tree
        // searched below belongs to the chosen device.
        form->LB_IEC_Devices->SetItemIndex(device);
        form->LB_IEC_DevicesClick(nullptr);
        QTreeWidgetItemIterator it(form->TV_IEC_Device);
        // The first match in tree order wins. Without a match the iterator ends on null, and the
        // assertion below stops the pick before a null node is selected.
        for (; *it; ++it)
            if (match(*it))
                break;
        ASSERT_TRUE(*it);
        form->TV_IEC_Device->SetSelected(*it);
        form->TV_IEC_DeviceClick(nullptr);
    }
    void PickAttribute(int device, const QString& reference)
    {
        Pick(device, [&](QTreeWidgetItem* n) {
            // Nodes carry objects of several types. The cast gives null for a node that holds
            // something else, and such a node is passed over.
            auto* da = dynamic_cast<TIEC_DA*>(TTreeView::Data(n));
            return da && da->fReference == reference;
        });
    }
    void PickDataSet(int device, const QString& reference)
    {
        Pick(device, [&](QTreeWidgetItem* n) {
            auto* ds = dynamic_cast<TIEC_DataSet*>(TTreeView::Data(n));
            return ds && ds->fReference == reference;
        });
    }

    void FillRow(int row, const QStringList& cells) // from column 1
    {
        // The row count includes the header row 0, so writing row 1 needs a count of at least 2.
        // The grid is only ever grown here.
        if (form->ACG_DA->RowCount() <= row)
            form->ACG_DA->SetRowCount(row + 1);
        for (int c = 0; c < cells.size(); ++c)
            form->ACG_DA->SetAllCells(c + 1, row, cells[c]);
    }

    // Members are destroyed in reverse order, so the form goes first while the seams it may call
    // still exist.
    std::unique_ptr<platform::ModalSeams> seams;
    std::unique_ptr<TFIEC_61850_Access> form;
};

// A valid row of a type and its bytes; the rest passes every check.
QStringList Row(const QString& type, const QString& start, const QString& count, const QString& position = "10",
                const QString& factor = "none")
{
    // The list starts at column 1: type is column 2, start and count are 5 and 6, position is 13,
    // factor 17 and the mnemonic 18.
    return {"0", type, "ST", "IED1LD0/X.a", start, count, "192.168.1.10", "102", "N", "N", "N", "", position, "0",
            "Read", "None", factor, "m"};
}

TEST_F(IecAccess, BytePlacementAndRowChecks)
{
    struct Case {
        QStringList row;
        const char* start;
        const char* count;
        bool readOnly;
        QString message; // empty: passes
    };
    // Types of fixed size have their bytes overwritten: FLOAT32 with "7" and "9" becomes 0 and 4
    // and is locked. String and octet types keep what was typed, and the check judges it: 200 plus
    // 100 is 300, above 255, and a count of 64 fits Octet64 while 65 does not. The last row has
    // neither type nor reference and passes in spite of its bad address, port, position and
    // factor.
    const Case cases[] = {
        {Row("FLOAT32", "7", "9"), "0", "4", true, ""},
        {Row("Timestamp", "", ""), "0", "1", true, ""},
        {Row("VisString255", "200", "100"), "200", "100", false,
         "Error row 1!! Start Byte plus Num Byte must be minor of 255"},
        {Row("VisString255", "255", "1"), "255", "1", false, "Error row 1!! Start Byte must be between 0 and 254"},
        {Row("Octet64", "0", "64"), "0", "64", false, ""},
        {Row("Octet64", "0", "65"), "0", "65", false, "Error row 1!! Num Byte must be between 1 and 64"},
        {Row("INT32", "", "", "1400"), "0", "4", true, "Error row 1!! Position must be between 0 and 1399"},
        {Row("INT32", "", "", "10", "NONE"), "0", "4", true, ""},
        {Row("INT32", "", "", "10", "1,5"), "0", "4", true, ""},
        {Row("INT32", "", "", "10", "1.5"), "0", "4", true, ""},
        {Row("INT32", "", "", "10", "abc"), "0", "4", true, "Error row 1!! Mult. Factor must be a valid Float"},
        {{"0", "", "", "", "", "", "999.1", "-1", "", "", "", "", "9999", "", "", "", "x", ""}, "", "", false, ""},
    };
    Open([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.row.join(',').toStdString());
            FillRow(1, c.row);
            // Placement comes before the check, because the check is to judge the bytes as placed
            // and not as typed.
            form->Set_Start_Num_Byte();
            EXPECT_EQ(form->ACG_DA->AllCells(5, 1), c.start);
            EXPECT_EQ(form->ACG_DA->AllCells(6, 1), c.count);
            // Every case uses row 1 again, so the lock that Timestamp left on these cells must be
            // lifted when VisString255 follows.
            EXPECT_EQ(form->ACG_DA->CellProperties(5, 1)->ReadOnly(), c.readOnly);
            EXPECT_EQ(form->ACG_DA->CellProperties(6, 1)->ReadOnly(), c.readOnly);
            // The count is compared before and after, so a passing row must show no box and a
            // failing one exactly one, even where several faults could be named.
            const qsizetype before = seams->Messages().size();
            if (!c.message.isEmpty())
                seams->AnswerMessage(mrOk);
            EXPECT_EQ(form->Controllo_dati(), c.message.isEmpty());
            EXPECT_EQ(seams->Messages().size(), before + (c.message.isEmpty() ? 0 : 1));
            if (!c.message.isEmpty()) {
                EXPECT_EQ(seams->Messages().last(), c.message);
            }
        }
    });
}

// Walks one file name through the answers of the add dialog. What is loaded shows in the device
// list, what is stored shows in the catalog folder, and the two are checked apart.
TEST_F(IecAccess, CatalogAddAsksAndNeverTakesABadFile)
{
    const QString folder = testsupport::TestFolder() + "/source";
    QDir().mkpath(folder);
    QFile::copy(Ied1Fixture, folder + "/IED1.icd");
    testsupport::WriteFileBytes(folder + "/Bad.icd", "<SCL><IED");
    Open([&] {
        // The catalog has no copy yet, so no answer is queued; the file is copied in and loaded.
        AddDevice(folder + "/IED1.icd");
        ASSERT_EQ(form->List_IEC_Dev.size(), 1u);
        EXPECT_TRUE(QFile::exists(IEC_Catalog_Folder() + "IED1.icd"));

        // The catalog copy differs from the chosen file: No loads the copy.
        testsupport::WriteFileBytes(folder + "/IED1.icd", Read(Ied1Fixture).replace("IED1", "IEDX").toUtf8());
        // The chosen file now names the device IEDX. With No the device is added all the same, but
        // from the copy, which is why its name is still IED1.
        AddDevice(folder + "/IED1.icd", {mrNo});
        ASSERT_EQ(form->List_IEC_Dev.size(), 2u);
        EXPECT_EQ(form->List_IEC_Dev[1]->fName, "IED1");
        // Cancel adds no device, so the count stays at 2.
        AddDevice(folder + "/IED1.icd", {mrCancel});
        EXPECT_EQ(form->List_IEC_Dev.size(), 2u);

        // A bad file is reported; a good catalog copy of that name stays.
        QFile::copy(Ied1Fixture, IEC_Catalog_Folder() + "Bad.icd");
        // Two answers are needed: Yes to the question about the existing copy, then OK to the
        // error report. Even after Yes the good copy must survive, because the chosen file is cut
        // off in the middle of a tag and cannot be read.
        AddDevice(folder + "/Bad.icd", {mrYes, mrOk});
        EXPECT_EQ(form->List_IEC_Dev.size(), 2u);
        EXPECT_TRUE(seams->Messages().last().startsWith("The SCL file cannot be added: "));
        EXPECT_EQ(Read(IEC_Catalog_Folder() + "Bad.icd"), Read(Ied1Fixture));
        // The list box has to agree with the record list: a refused file leaves no entry in
        // either.
        EXPECT_EQ(form->LB_IEC_Devices->Items().Count(), 2);
    });
}

// Column 1 of both grids holds the index of the device a row belongs to. Removing a device moves
// the later ones down, so the rows must be renumbered with them, and a device still in use must
// stay.
TEST_F(IecAccess, RemovingDevicesKeepsIndexesRight)
{
    Open([&] {
        // All three devices come from the same file, so their place in the list is the only thing
        // that tells them apart.
        AddDevice();
        AddDevice(Ied1Fixture, {mrNo});
        AddDevice(Ied1Fixture, {mrNo});
        PickAttribute(1, "IED1LD0/LLN0.Mod.stVal");
        form->Btn_AddVarClick(nullptr);
        PickAttribute(2, "IED1LD0/LLN0.Mod.q");
        form->Btn_AddVarClick(nullptr);
        PickDataSet(2, "IED1LD0/LLN0.DS1");
        form->Btn_AddVarClick(nullptr);
        EXPECT_EQ(form->ACG_DA->AllCells(1, 1), "1");

        form->LB_IEC_Devices->SetItemIndex(0);
        // Device 0 is used by no row and may go. Devices 1 and 2 become 0 and 1, so the variable
        // rows change from 1 and 2 to 0 and 1, and the data set row from 2 to 1.
        form->Btn_Remove_IEC_DeviceClick(nullptr);
        ASSERT_EQ(form->List_IEC_Dev.size(), 2u);
        EXPECT_EQ(form->ACG_DA->AllCells(1, 1), "0");
        EXPECT_EQ(form->ACG_DA->AllCells(1, 2), "1");
        EXPECT_EQ(form->ACG_DataSet->AllCells(1, 1), "1");

        // Device 1 is used by the data set row only: it stays, and says so.
        form->PC_DA_DataSet->SetActivePage(form->TS_DA);
        // Remove Var serves both grids, so the variables page is brought to the front first. Row 2
        // is the only variable row of device 1; without it the data set row alone holds the
        // device.
        form->ACG_DA->SetRow(2);
        form->Btn_RemoveVarClick(nullptr);
        // The refusal comes as a box inside the remove call, so its answer is queued beforehand.
        seams->AnswerMessage(mrOk);
        form->LB_IEC_Devices->SetItemIndex(1);
        form->Btn_Remove_IEC_DeviceClick(nullptr);
        EXPECT_EQ(form->List_IEC_Dev.size(), 2u);
        EXPECT_EQ(seams->Messages().last(), "The IEC device is used by rows of the tables and cannot be removed");
    });
}

// Checks that a node's colour follows from its image, and that only an attribute with a value of
// its own can be added to the variables.
TEST_F(IecAccess, TreeColoursAndWhatSelects)
{
    Open([&] {
        AddDevice();
        form->LB_IEC_Devices->SetItemIndex(0);
        form->LB_IEC_DevicesClick(nullptr);
        int objects = 0, sets = 0;
        for (QTreeWidgetItemIterator it(form->TV_IEC_Device); *it; ++it) {
            const int image = TTreeView::ImageIndex(*it);
            // Images 3 and 5 have a colour of their own; a node with another image must be black.
            const TColor expected = image == 3 ? 0xFF0000 : image == 5 ? 0x008000 : clBlack;
            EXPECT_EQ(TTreeView::NodeColor(*it), expected) << (*it)->text(0).toStdString();
            // The comparison adds 1 when true, so both kinds are counted during the same walk.
            objects += image == 3;
            sets += image == 5;
        }
        // Without this check the colour loop would also pass on a tree that has no node of this
        // kind.
        EXPECT_GT(objects, 0);
        EXPECT_EQ(sets, 2); // DS3 stands in a node without lnType
        // A structure selects nothing; a leaf does.
        PickAttribute(0, "IED1LD0/MMXU1.TotW.mag");
        // The pick of a structure succeeds in the tree but leaves no selected attribute, so the
        // Add Var that follows must leave row 1 empty.
        EXPECT_EQ(form->Selected_IEC_DA, nullptr);
        form->Btn_AddVarClick(nullptr);
        EXPECT_EQ(form->ACG_DA->AllCells(1, 1), "");
        PickAttribute(0, "IED1LD0/MMXU1.TotW.mag.f");
        ASSERT_NE(form->Selected_IEC_DA, nullptr);
        form->Btn_AddVarClick(nullptr);
        // The leaf brings its reference and "MX" from the tree, and its bytes are placed during
        // the add: start 0 and count 4.
        EXPECT_EQ(form->ACG_DA->AllCells(4, 1), "IED1LD0/MMXU1.TotW.mag.f");
        EXPECT_EQ(form->ACG_DA->AllCells(3, 1), "MX");
        EXPECT_EQ(form->ACG_DA->AllCells(5, 1), "0");
        EXPECT_EQ(form->ACG_DA->AllCells(6, 1), "4");
    });
}

// The shown data set and the current row of the data set grid are two different things. An edit in
// the members grid belongs to the shown one, even after the current row has moved on.
TEST_F(IecAccess, MemberEditsGoToTheShownDataSetOnly)
{
    Open([&] {
        AddDevice();
        PickDataSet(0, "IED1LD0/LLN0.DS1");
        form->Btn_AddVarClick(nullptr);
        PickDataSet(0, "IED1LD0/LLN0.DS2");
        form->Btn_AddVarClick(nullptr);
        // The first set comes with a GOOSE name and is switched on with "Y"; the second gets "N".
        EXPECT_EQ(form->ACG_DataSet->AllCells(3, 1), "GC1");
        EXPECT_EQ(form->ACG_DataSet->AllCells(4, 1), "Y");
        EXPECT_EQ(form->ACG_DataSet->AllCells(4, 2), "N");

        form->ACG_DataSet->SetRow(1);
        form->Show_DataSet_DAs();
        // Three rows are the header and the two members of the set.
        EXPECT_EQ(form->ACG_DS_Vars->RowCount(), 3);
        form->ACG_DS_Vars->SetAllCells(3, 2, "12");
        // The cell is set from code, so the end-of-edit handler is called by hand to carry the
        // text to the record. Grid row 2 is List_DAs[1], since row 0 is the header.
        form->ACG_DS_VarsEditCellDone(form->ACG_DS_Vars, 3, 2);
        EXPECT_EQ(form->List_DataSet[0]->List_DAs[1]->Position, "12");
        // Moving in the data set grid without showing another set, or a row
        // beyond the members, writes nowhere.
        form->ACG_DataSet->SetRow(2);
        // Row 2 is current now, but the members grid still belongs to the first set. The first
        // call must not reach the second set, and the second call names row 5 where there are only
        // two members.
        form->ACG_DS_VarsEditCellDone(form->ACG_DS_Vars, 3, 2);
        form->ACG_DS_VarsEditCellDone(form->ACG_DS_Vars, 3, 5);
        EXPECT_TRUE(form->List_DataSet[1]->List_DAs.empty());

        // Removing the shown row refreshes the members grid.
        form->ACG_DataSet->SetRow(1);
        // The second set moves up to row 1, yet it is not shown in place of the removed one. The
        // members grid falls back to the header and one blank row, and DataSet_Row_Select becomes
        // 0, which stands for no set shown.
        form->Btn_RemoveVarClick(nullptr);
        EXPECT_EQ(form->List_DataSet.size(), 1u);
        EXPECT_EQ(form->ACG_DataSet->AllCells(2, 1), "IED1LD0/LLN0.DS2");
        EXPECT_EQ(form->ACG_DS_Vars->RowCount(), 2);
        EXPECT_EQ(form->ACG_DS_Vars->AllCells(2, 1), "");
        EXPECT_EQ(form->DataSet_Row_Select, 0);
    });
}

// The same form is opened three times: to save only a device, to add a variable and a data set to
// what was read back, and to confirm without a change. The last saving must equal the one before
// it.
TEST_F(IecAccess, SaveAndShowKeepVariablesDataSetsAndMembers)
{
    EXPECT_EQ(Open([&] {
                  AddDevice();
                  form->Btn_OKClick(nullptr);
              }),
              mrOk);
    // An empty list may be written with or without a blank before the slash, and either form is
    // accepted.
    EXPECT_TRUE(Read(File_IEC_61850_Client).contains("<List_DA_Selected />")
                || Read(File_IEC_61850_Client).contains("<List_DA_Selected/>"));
    EXPECT_TRUE(Read(File_IEC_61850_Client).contains("SW_VERSION = 1.000"));

    EXPECT_EQ(Open([&] {
                  PickAttribute(0, "IED1LD0/LLN0.Mod.stVal");
                  form->Btn_AddVarClick(nullptr);
                  // The picked row is overwritten with one that passes the checks. Its reference
                  // IED1LD0/X.a is an invented one, and the next opening must still give it back
                  // as it was saved.
                  FillRow(1, Row("INT32", "0", "4"));
                  form->ACG_DA->SetAllCells(1, 1, "0");
                  PickDataSet(0, "IED1LD0/LLN0.DS1");
                  form->Btn_AddVarClick(nullptr);
                  form->ACG_DataSet->SetRow(1);
                  form->Show_DataSet_DAs();
                  form->ACG_DS_Vars->SetAllCells(7, 1, "breaker");
                  // Column 7 is the mnemonic, and row 1 is the first member, so the value is
                  // looked for in List_DAs[0] after loading.
                  form->ACG_DS_VarsEditCellDone(form->ACG_DS_Vars, 7, 1);
                  form->Btn_OKClick(nullptr);
              }),
              mrOk);
    const QString saved = Read(File_IEC_61850_Client);

    EXPECT_EQ(Open([&] {
                  ASSERT_EQ(form->List_IEC_Dev.size(), 1u);
                  EXPECT_EQ(form->ACG_DA->AllCells(4, 1), "IED1LD0/X.a");
                  EXPECT_EQ(form->ACG_DA->AllCells(7, 1), "192.168.1.10");
                  ASSERT_EQ(form->List_DataSet.size(), 1u);
                  ASSERT_EQ(form->List_DataSet[0]->List_DAs.size(), 2u);
                  EXPECT_EQ(form->List_DataSet[0]->List_DAs[0]->Mnemonic, "breaker");
                  form->Btn_OKClick(nullptr);
              }),
              mrOk);
    // Loading and saving again must be neutral, or each OK would change the file a little more.
    EXPECT_EQ(Read(File_IEC_61850_Client), saved);
    EXPECT_TRUE(saved.startsWith("<IEC_68850_Client>"));
}

// A member of data set 1 edited as a person edits it, the edit still open,
// then an act that shows other records or leaves: a click on data set 2 (the
// same set taken twice, so that its rows stand where set 1's did), a change
// of page, OK, OK and the window opened again. The value is in set 1's
// member and in the file, never in set 2's. Enter before the act is the
// control.
TEST_F(IecAccess, AMemberEditLandsInItsSetWhateverShowsNext)
{
    using testsupport::MemberThen;
    // The edits are played with each act and with or without Enter. The value must end in the same
    // place whatever act follows, which makes the Enter runs a measure for the others.
    const std::vector<testsupport::MemberEditCase> edits = MemberEdits();
    // the device and data set 1 taken twice, saved
    ASSERT_EQ(Open([&] {
                  AddDevice();
                  for (int i = 0; i < 2; ++i) {
                      PickDataSet(0, "IED1LD0/LLN0.DS1");
                      form->Btn_AddVarClick(nullptr);
                  }
                  form->Btn_OKClick(nullptr);
              }),
              mrOk);
    const QString start = Read(File_IEC_61850_Client);
    testsupport::ForEveryMemberEdit(edits, [&](const testsupport::MemberEditCase& e, MemberThen then, bool enterFirst) {
        // Each combination starts from the same saved file, so a value left by an earlier run
        // cannot pass for the result of this one.
        WriteClientFile(start);
        QString member1, member2;
        // Columns 3 to 7 map to the indexes 0 to 4, so the list pick in column 5 reads index 2,
        // the conversion. The records are looked up anew at each call, because opening the window
        // again may have replaced them.
        const auto memberValue = [&](int set) -> QString {
            const TDataSet_DA& m = *form->List_DataSet[set]->List_DAs[0];
            const QString* values[] = {&m.Position, &m.bitAddress, &m.conversion, &m.multFactor, &m.Mnemonic};
            return *values[e.col - 3];
        };
        Open([&] {
            ASSERT_EQ(form->List_DataSet.size(), 2u);
            form->PC_DA_DataSet->SetActivePage(form->TS_DataSet);
            // Keys and focus go to the active window, so the form is made active before a click or
            // a key is sent.
            QApplication::setActiveWindow(form.get());
            TExColumnGrid* sets = form->ACG_DataSet;
            testsupport::ClickAsPerson(sets->viewport(), testsupport::CellMiddle(sets, 2, 1));
            // Makes sure that set 1 is the one shown; otherwise the edit below would start in the
            // wrong record and prove nothing.
            ASSERT_EQ(form->DataSet_Row_Select, 1);
            testsupport::MakeMemberEdit(form->ACG_DS_Vars, 1, e, enterFirst);
            switch (then) {
            case MemberThen::ClickOnOtherItem:
                // The click arrives while the cell editor may still be open. Set 2 has the same
                // members in the same rows, so an edit finished too late would land in it without
                // any other sign.
                testsupport::ClickAsPerson(sets->viewport(), testsupport::CellMiddle(sets, 2, 2));
                EXPECT_EQ(form->DataSet_Row_Select, 2);
                break;
            case MemberThen::PageChange:
                testsupport::ClickPageTab(form->PC_DA_DataSet, 0);
                break;
            case MemberThen::Ok:
            case MemberThen::OkAndOpenAgain:
                testsupport::ClickAsPerson(form->Btn_OK);
                break;
            }
            // Work that was posted during the act has to run before the records are read, or a
            // late write into set 2 would go unseen.
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents();
            // Only the click on the other set and the page change leave the window open. Their
            // values are read here, and OK then writes the file that is checked below.
            if (form->IsModalShowing()) {
                member1 = memberValue(0);
                member2 = memberValue(1);
                form->Btn_OKClick(nullptr);
            }
        });
        if (then == MemberThen::Ok) {
            // OK has closed the window, but the form and its records live on and can still be
            // read.
            member1 = memberValue(0);
            member2 = memberValue(1);
        }
        // Here the values are read after a new opening, so they show what the file gave back and
        // not what was left in memory.
        if (then == MemberThen::OkAndOpenAgain)
            Open([&] {
                ASSERT_EQ(form->List_DataSet.size(), 2u);
                member1 = memberValue(0);
                member2 = memberValue(1);
            });
        EXPECT_EQ(member1.toStdString(), e.value.toStdString()) << "set 1's member";
        EXPECT_EQ(member2.toStdString(), "") << "set 2's member";
        // set 1's first member in the file holds the value, set 2's not
        const QString file = Read(File_IEC_61850_Client);
        // The search for the second set starts at the end of the first. The assertion below keeps
        // a failed search, which gives -1, from splitting the text at a wrong place.
        const qsizetype set2 = file.indexOf(QStringLiteral("<DataSet_Item"), file.indexOf(QStringLiteral("</DataSet_Item>")));
        ASSERT_GT(set2, 0) << file.toStdString();
        // The file uses other names than the record fields, in the same order of columns: column 5
        // with "ItoF/FtoI" is looked for as Convertion="ItoF/FtoI".
        const QString attribute = QStringLiteral("%1=\"%2\"").arg(
            QStringList{"Position", "StartBit", "Convertion", "MoltFact", "Mnemonic"}[e.col - 3], e.value);
        EXPECT_TRUE(file.left(set2).contains(attribute)) << file.toStdString();
        EXPECT_FALSE(file.mid(set2).contains(attribute)) << file.toStdString();
    });
}

// Three data sets, set 2 shown and its first member edited as a person
// edits it, the editor still open; then Remove Var on set 2, Remove Var on
// set 1 (made current without showing it), or Add Var of a fourth set, each
// click served apart or in one turn. The edit lands in set 2 or goes with
// it: no other set takes it, in the window or in the file.
TEST_F(IecAccess, AMemberEditStaysInItsSetThroughRemovalsAndAdds)
{
    using testsupport::RecordAct;
    // Here the number and the order of the sets change while the edit is open, so an edit that
    // remembers only a row number would end in another set.
    const std::vector<testsupport::MemberEditCase> edits = MemberEdits();
    ASSERT_EQ(Open([&] {
                  AddDevice();
                  for (int i = 0; i < 3; ++i) {
                      PickDataSet(0, "IED1LD0/LLN0.DS1");
                      form->Btn_AddVarClick(nullptr);
                  }
                  form->Btn_OKClick(nullptr);
              }),
              mrOk);
    const QString start = Read(File_IEC_61850_Client);
    testsupport::ForEveryRecordAct(edits, [&](const testsupport::MemberEditCase& e, const testsupport::RecordActCase& a) {
        WriteClientFile(start);
        // Which set holds the value afterwards (-1: none), and how many sets.
        const int holder = a.act == RecordAct::RemoveShown ? -1 : a.act == RecordAct::RemoveOther ? 0 : 1;
        // Starting from three sets, an add gives four and either removal gives two.
        const size_t sets = a.act == RecordAct::Insert ? 4 : 2;
        QStringList values;
        ASSERT_EQ(Open([&] {
                      ASSERT_EQ(form->List_DataSet.size(), 3u);
                      form->PC_DA_DataSet->SetActivePage(form->TS_DataSet);
                      QApplication::setActiveWindow(form.get());
                      TExColumnGrid* grid = form->ACG_DataSet;
                      testsupport::ClickAsPerson(grid->viewport(), testsupport::CellMiddle(grid, 2, 2));
                      ASSERT_EQ(form->DataSet_Row_Select, 2);
                      testsupport::MakeMemberEdit(form->ACG_DS_Vars, 1, e, false);
                      // The case is about an edit still pending, so it is worthless if the editor
                      // has already closed before the act.
                      ASSERT_TRUE(form->ACG_DS_Vars->EditMode());
                      switch (a.act) {
                      case RecordAct::RemoveShown:
                          testsupport::ClickButtonServed(form->Btn_RemoveVar, a.oneTurn);
                          break;
                      case RecordAct::RemoveOther:
                          // Set 1 becomes the current row while set 2 stays shown. The removal has
                          // to follow the current row, and the open edit has to follow the shown
                          // set.
                          grid->SetRow(1);
                          testsupport::ClickButtonServed(form->Btn_RemoveVar, a.oneTurn);
                          break;
                      case RecordAct::Insert:
                          // The pick in the tree happens with the cell editor still open, so it is
                          // part of what the edit must survive.
                          PickDataSet(0, "IED1LD0/LLN0.DS1");
                          testsupport::ClickButtonServed(form->Btn_AddVar, a.oneTurn);
                          break;
                      }
                      QCoreApplication::sendPostedEvents();
                      QApplication::processEvents();
                      ASSERT_EQ(form->List_DataSet.size(), sets);
                      for (const auto& set : form->List_DataSet) {
                          // Every set is a copy of DS1 and has members, so taking the first one is
                          // valid for each set that is left.
                          const TDataSet_DA& m = *set->List_DAs[0];
                          const QString* fields[] = {&m.Position, &m.bitAddress, &m.conversion, &m.multFactor, &m.Mnemonic};
                          values << *fields[e.col - 3];
                      }
                      form->Btn_OKClick(nullptr);
                  }),
                  mrOk);
        // One text per set, empty except at the holder. For "breaker" an add expects "|breaker||",
        // removing set 1 expects "breaker|", and removing the shown set expects "|".
        QStringList expected(int(sets), QString{});
        if (holder >= 0)
            expected[holder] = e.value;
        EXPECT_EQ(values.join('|').toStdString(), expected.join('|').toStdString()) << "the sets' first members";
        // the same in the file, set by set
        const QString file = Read(File_IEC_61850_Client);
        const QString attribute = QStringLiteral("%1=\"%2\"").arg(
            QStringList{"Position", "StartBit", "Convertion", "MoltFact", "Mnemonic"}[e.col - 3], e.value);
        QStringList inFile;
        // Cuts the file into one stretch per data set, from its opening to its closing tag, and
        // notes whether the value stands in it. The next search starts at the closing tag, so the
        // entries come in file order and can be compared with the same expected list.
        for (qsizetype at = file.indexOf("<DataSet_Item"); at >= 0;) {
            const qsizetype end = file.indexOf("</DataSet_Item>", at);
            inFile << (file.mid(at, end - at).contains(attribute) ? e.value : QString());
            at = file.indexOf("<DataSet_Item", end);
        }
        EXPECT_EQ(inFile.join('|').toStdString(), expected.join('|').toStdString()) << file.toStdString();
    });
}

// Rows refer to devices by index, so an entry whose catalog file cannot be loaded must still take
// up its place. Index 2 in this file means the third entry, although only that one can be read.
TEST_F(IecAccess, MissingCatalogFileKeepsItsPlace)
{
    QDir().mkpath(IEC_Catalog_Folder());
    QFile::copy(Ied1Fixture, IEC_Catalog_Folder() + "IED1.icd");
    // The three data set rows cover a device that loads (2), one whose file is missing (0) and an
    // index beyond the list (7). The first row also names one member that its data set has and one
    // that it does not.
    testsupport::WriteFileBytes(File_IEC_61850_Client,
                                "<IEC_68850_Client><List_ICD_Files><ICD_File Name=\"GONE\" FileName=\"Gone.icd\"/>"
                                "<ICD_File Name=\"UP\" FileName=\"../IED1.icd\"/><ICD_File Name=\"IED1\" FileName=\"IED1.icd\"/>"
                                "</List_ICD_Files><List_DA_Selected/><List_DataSet_Selected>"
                                "<DataSet_Item Index=\"2\" Reference=\"IED1LD0/LLN0.DS1\" GooseName=\"GC1\" EnGoose=\"Y\" IPAddress=\"\" "
                                "Port=\"\" Time=\"\" Mnemonic=\"\"><DataSet_List_DAs>"
                                "<DataSet_DA_Item bType=\"Dbpos\" Reference=\"IED1LD0/Q0XCBR1.Pos.stVal\" Position=\"3\" StartBit=\"\" "
                                "Convertion=\"\" MoltFact=\"\" Mnemonic=\"\"/>"
                                "<DataSet_DA_Item bType=\"Struct\" Reference=\"wrong\" Position=\"4\" StartBit=\"\" Convertion=\"\" "
                                "MoltFact=\"\" Mnemonic=\"\"/></DataSet_List_DAs></DataSet_Item>"
                                "<DataSet_Item Index=\"0\" Reference=\"IED1LD0/LLN0.DS1\"/><DataSet_Item Index=\"7\" "
                                "Reference=\"IED1LD0/LLN0.DS1\"/></List_DataSet_Selected></IEC_68850_Client>");
    Open([&] {
        ASSERT_EQ(form->List_IEC_Dev.size(), 3u);
        // The entry stays in the list with its name but without content, and the path that leads
        // out of the catalog folder is treated the same way.
        EXPECT_TRUE(form->List_IEC_Dev[0]->List_LDevice.empty());
        EXPECT_EQ(form->List_IEC_Dev[0]->fName, "GONE");
        EXPECT_TRUE(form->List_IEC_Dev[1]->List_LDevice.empty());
        ASSERT_EQ(form->List_DataSet.size(), 3u);
        ASSERT_NE(form->List_DataSet[0]->Select_DataSet, nullptr);
        // Only the member found in the data set gets a record. The other one is not shown, but it
        // is not dropped from the file either.
        ASSERT_EQ(form->List_DataSet[0]->List_DAs.size(), 1u);
        EXPECT_EQ(form->List_DataSet[0]->List_DAs[0]->Position, "3");
        EXPECT_EQ(form->List_DataSet[1]->Select_DataSet, nullptr);
        EXPECT_EQ(form->List_DataSet[2]->Select_DataSet, nullptr);
        form->Btn_OKClick(nullptr);
    }, 2);
    // Both catalog files are named in one box; the second box is about the member.
    ASSERT_EQ(seams->Messages().size(), 2u);
    EXPECT_TRUE(seams->Messages()[0].contains("Gone.icd"));
    EXPECT_TRUE(seams->Messages()[0].contains("../IED1.icd"));
    // the member that names nothing in the data set is kept and named
    EXPECT_EQ(seams->Messages()[1], Lang_Texts[4971] + "IED1LD0/LLN0.DS1: Struct wrong");
    EXPECT_TRUE(Read(File_IEC_61850_Client).contains("FileName=\"Gone.icd\""));
    EXPECT_TRUE(Read(File_IEC_61850_Client).contains("Reference=\"wrong\""));
}

// A data set's members hold five settings each; while the catalog file of
// their device is away they cannot be shown, yet OK must not erase them.
TEST_F(IecAccess, MembersOfADeviceWhoseCatalogIsAwayComeBackWithIt)
{
    QDir().mkpath(IEC_Catalog_Folder());
    const QString catalog = IEC_Catalog_Folder() + "IED1.icd";
    // The five texts are in the order of columns 3 to 7. The decimal comma and the characters & <
    // > are there because they must come through the XML unchanged.
    const QList<QStringList> settings = {{"20", "3", "Swap16", "1,5", "breaker"}, {"21", "0", "None", "none", "q & <r>"}};
    EXPECT_EQ(Open([&] {
                  AddDevice();
                  PickDataSet(0, "IED1LD0/LLN0.DS1");
                  form->Btn_AddVarClick(nullptr);
                  form->ACG_DataSet->SetRow(1);
                  form->Show_DataSet_DAs();
                  for (int m = 0; m < settings.size(); ++m)
                      for (int f = 0; f < 5; ++f) {
                          // Setting f of member m goes to column 3 + f and row m + 1. The handler
                          // is called after each cell, as each call carries over one field.
                          form->ACG_DS_Vars->SetAllCells(3 + f, m + 1, settings[m][f]);
                          form->ACG_DS_VarsEditCellDone(form->ACG_DS_Vars, 3 + f, m + 1);
                      }
                  form->Btn_OKClick(nullptr);
              }),
              mrOk);
    const QString saved = Read(File_IEC_61850_Client);
    ASSERT_TRUE(QFile::exists(catalog));
    // Renaming keeps the content, so the very same catalog can be put back later.
    ASSERT_TRUE(QFile::rename(catalog, catalog + ".away"));

    const qsizetype boxesBefore = seams->Messages().size();
    EXPECT_EQ(Open([&] {
                  ASSERT_EQ(form->List_DataSet.size(), 1u);
                  // With no catalog there is nothing to match the saved members against, so the
                  // record has none. An OK that wrote just the records would lose all ten
                  // settings.
                  EXPECT_TRUE(form->List_DataSet[0]->List_DAs.empty());
                  form->Btn_OKClick(nullptr);
              }, 1),
              mrOk);
    ASSERT_EQ(seams->Messages().size(), boxesBefore + 1);
    EXPECT_TRUE(seams->Messages().last().contains("IED1.icd")) << seams->Messages().last().toStdString();
    // The comparison covers the whole file, so the members must be in it with each setting,
    // although the window had none of them to write.
    EXPECT_EQ(Read(File_IEC_61850_Client), saved);

    ASSERT_TRUE(QFile::rename(catalog + ".away", catalog));
    Open([&] {
        ASSERT_EQ(form->List_DataSet.size(), 1u);
        // With the catalog back, both members must be matched again and have their settings in the
        // old order.
        const auto& members = form->List_DataSet[0]->List_DAs;
        ASSERT_EQ(members.size(), size_t(settings.size()));
        for (int m = 0; m < settings.size(); ++m) {
            const TDataSet_DA& member = *members[m];
            EXPECT_EQ(QStringList({member.Position, member.bitAddress, member.conversion, member.multFactor,
                                   member.Mnemonic}),
                      settings[m]);
        }
    });
}

// The catalog file of a device is updated under a saved data set: members
// are found again by what they name, wherever the data set now lists them;
// one the data set lost is kept, written back and named in a warning.
TEST_F(IecAccess, DataSetMembersFollowTheirNamesThroughACatalogUpdate)
{
    QDir().mkpath(IEC_Catalog_Folder());
    const QString catalog = IEC_Catalog_Folder() + "IED1.icd";
    QFile fixture(Ied1Fixture);
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray original = fixture.readAll();
    const QByteArray pos = R"(<FCDA ldInst="LD0" lnClass="XCBR" doName="Pos" fc="ST"/>)";
    const QByteArray totW = R"(<FCDA ldInst="LD0" lnClass="MMXU" prefix="" lnInst="2" doName="TotW" daName="mag" fc="MX"/>)";
    const QByteArray mod = R"(<FCDA ldInst="LD0" lnClass="LLN0" doName="Mod" daName="stVal" fc="ST"/>)";
    // QByteArray::replace does nothing when the text is absent, so the updates below would be
    // silent copies of the original if these entries were not in the fixture.
    ASSERT_TRUE(original.contains(pos) && original.contains(totW));
    const QList<QStringList> settings = {{"20", "3", "Swap16", "1,5", "breaker"}, {"21", "0", "None", "none", "power"}};
    EXPECT_EQ(Open([&] {
                  AddDevice();
                  PickDataSet(0, "IED1LD0/LLN0.DS1");
                  form->Btn_AddVarClick(nullptr);
                  form->ACG_DataSet->SetRow(1);
                  form->Show_DataSet_DAs();
                  for (int m = 0; m < settings.size(); ++m)
                      for (int f = 0; f < 5; ++f) {
                          form->ACG_DS_Vars->SetAllCells(3 + f, m + 1, settings[m][f]);
                          form->ACG_DS_VarsEditCellDone(form->ACG_DS_Vars, 3 + f, m + 1);
                      }
                  form->Btn_OKClick(nullptr);
              }),
              mrOk);
    const QString saved = Read(File_IEC_61850_Client);

    struct Update {
        const char* name;
        QByteArray catalog;
        QList<int> members; // the saved settings shown, in the data set's new order
        bool warned;
    };
    QByteArray gained = original;
    // The new entry goes before the first member, which shifts both saved ones by one place.
    // Settings matched by position would then end up on the wrong member.
    gained.replace(pos, mod + pos);
    QByteArray reordered = original;
    // The sign "@" holds the place during the swap: the first entry becomes "@", the second
    // becomes the first, and "@" becomes the second. Replacing directly would leave two equal
    // entries, and the second replacement would then change both.
    reordered.replace(pos, "@").replace(totW, pos).replace("@", totW);
    QByteArray lost = original;
    lost.replace(pos, "");
    // The order of the cases matters. After the lost member has been through an OK, the original
    // catalog returns, and {0, 1} shows that its settings were still in the file. With the
    // reordered catalog {1, 0} means that the first member shown has the second saved settings.
    const Update updates[] = {
        {"gains a member at its head", gained, {0, 1}, false},
        {"reorders its members", reordered, {1, 0}, false},
        {"loses a member", lost, {1}, true},
        {"is back as it was", original, {0, 1}, false},
    };
    for (const Update& update : updates) {
        SCOPED_TRACE(update.name);
        // The catalog copy is replaced while the window is closed, so the next opening is the
        // first to see the change.
        testsupport::WriteFileBytes(catalog, update.catalog);
        const qsizetype before = seams->Messages().size();
        EXPECT_EQ(Open([&] {
                      ASSERT_EQ(form->List_DataSet.size(), 1u);
                      const auto& members = form->List_DataSet[0]->List_DAs;
                      ASSERT_EQ(members.size(), size_t(update.members.size()));
                      for (int m = 0; m < update.members.size(); ++m) {
                          const TDataSet_DA& member = *members[m];
                          EXPECT_EQ(QStringList({member.Position, member.bitAddress, member.conversion,
                                                 member.multFactor, member.Mnemonic}),
                                    settings[update.members[m]]);
                      }
                      form->Btn_OKClick(nullptr);
                  }, update.warned ? 1 : 0),
                  mrOk);
        // A gained or a moved member needs no box; only a lost one is worth a warning.
        ASSERT_EQ(seams->Messages().size(), before + (update.warned ? 1 : 0));
        if (update.warned) {
            EXPECT_TRUE(seams->Messages().last().endsWith("IED1LD0/LLN0.DS1: Dbpos IED1LD0/Q0XCBR1.Pos.stVal"))
                << seams->Messages().last().toStdString();
        }
    }
    // After four savings under four catalogs the file must be the first one again, so neither the
    // order of the catalog nor the added member has found its way into it.
    EXPECT_EQ(Read(File_IEC_61850_Client), saved);
}

// The only row of a list without "Index" (another program wrote it so) is
// no row the window made, yet the file holds it: OK writes it back with what
// the window does not show, and a pick into it takes the row's own element,
// with the members of the data set picked.
TEST_F(IecAccess, AnOnlyRowWithoutIndexIsKeptOrTakesThePick)
{
    QDir().mkpath(IEC_Catalog_Folder());
    QFile::copy(Ied1Fixture, IEC_Catalog_Folder() + "IED1.icd");
    // Both rows have just one attribute, which the window has no cell for, so it can survive only
    // if the element itself is kept.
    const QByteArray file = "<IEC_68850_Client><List_ICD_Files><ICD_File Name=\"IED1\" FileName=\"IED1.icd\"/>"
                            "</List_ICD_Files><List_DA_Selected><DA_Item Unit=\"A\"/></List_DA_Selected>"
                            "<List_DataSet_Selected><DataSet_Item Site=\"north\"/></List_DataSet_Selected>"
                            "</IEC_68850_Client>";
    testsupport::WriteFileBytes(File_IEC_61850_Client, file);
    EXPECT_EQ(Open([&] { form->Btn_OKClick(nullptr); }), mrOk);
    QByteArray written = testsupport::ReadFileBytes(File_IEC_61850_Client);
    EXPECT_TRUE(written.contains("Unit=\"A\"") && written.contains("Site=\"north\"")) << written.toStdString();

    size_t members = 0;
    EXPECT_EQ(Open([&] {
                  PickDataSet(0, "IED1LD0/LLN0.DS1");
                  form->Btn_AddVarClick(nullptr);
                  ASSERT_EQ(form->List_DataSet.size(), 1u);
                  // The count is taken while the window is open and compared with the file after
                  // OK.
                  members = form->List_DataSet[0]->List_DAs.size();
                  form->Btn_OKClick(nullptr);
              }),
              mrOk);
    written = testsupport::ReadFileBytes(File_IEC_61850_Client);
    // One element means that the pick went into the existing row; a row added behind it would give
    // two. Site and Reference must therefore stand in the same element.
    EXPECT_EQ(written.count("<DataSet_Item "), 1) << written.toStdString();
    EXPECT_TRUE(written.contains("Site=\"north\"") && written.contains("Reference=\"IED1LD0/LLN0.DS1\""))
        << written.toStdString();
    // A count of zero would make the comparison below true for a file without members.
    EXPECT_GT(members, 0u);
    EXPECT_EQ(size_t(written.count("<DataSet_DA_Item ")), members) << written.toStdString();
}

// Changes only the first occurrence, where QByteArray::replace with two texts would change them
// all. If the text is absent the failure is recorded and the bytes come back unchanged; an ASSERT
// is not possible in a function that returns a value.
QByteArray ReplacedOnce(QByteArray bytes, const QByteArray& from, const QByteArray& to)
{
    const qsizetype at = bytes.indexOf(from);
    EXPECT_GE(at, 0) << from.toStdString();
    return at < 0 ? bytes : bytes.replace(at, from.size(), to);
}

// The client file written back at OK: another program's change since the
// showing is written over only when the user agrees.
TEST_F(IecAccess, OkAsksBeforeItWritesOverAnotherProgramsChange)
{
    ASSERT_EQ(Open([&] {
                  AddDevice();
                  PickDataSet(0, "IED1LD0/LLN0.DS1");
                  form->Btn_AddVarClick(nullptr);
                  form->Btn_OKClick(nullptr);
              }),
              mrOk);
    const QByteArray original = testsupport::ReadFileBytes(File_IEC_61850_Client);
    // The last function is one run of the window: between is called after the file has been read
    // and before OK is pressed, which is the time in which another program may write. The result
    // tells whether OK went through.
    const testsupport::WriterUnderTest writer{
        File_IEC_61850_Client, original, Lang_Format(1047, {File_IEC_61850_Client}),
        Lang_Format(1109, {File_IEC_61850_Client}), [&](const std::function<void()>& between) {
            return Open([&] {
                between();
                form->Btn_OK->Click();
            }) == mrOk;
        }};
    // The three edits are a changed value, an added comment and a new entry at the top of the
    // list. The last one moves the entry that was read from first to second place.
    const testsupport::FormatEdits edits{
        [](const QByteArray& read) { return ReplacedOnce(read, "Name=\"IED1\"", "Name=\"IED2\""); },
        [](const QByteArray& read) { return ReplacedOnce(read, "<List_ICD_Files>", "<List_ICD_Files><!--catalog-->"); },
        [](const QByteArray& read) {
            return ReplacedOnce(read, "<List_ICD_Files>", "<List_ICD_Files><ICD_File Name=\"TOP\" FileName=\"Top.icd\"/>");
        },
    };
    // The acts end with a confirmed saving, and its bytes are compared with the file from before
    // them.
    const QByteArray written = testsupport::PlayOtherProgramActs(*seams, writer, edits);
    EXPECT_EQ(written.toStdString(), original.toStdString()) << "a catalog shown and confirmed is the file it was";
}

// OK writes each catalog entry, picked variable, data set and member back
// into the element it was read from: an OK that changes nothing gives the
// file back byte for byte, and an edit changes only the value edited.
TEST_F(IecAccess, OkKeepsWhatTheWindowDoesNotShow)
{
    ASSERT_EQ(Open([&] {
                  AddDevice();
                  PickAttribute(0, "IED1LD0/LLN0.Mod.stVal");
                  form->Btn_AddVarClick(nullptr);
                  // The row gives the variable the mnemonic "m", the text that is searched for and
                  // replaced further down. The members of the data set have no mnemonic yet, so
                  // the first match is the variable's.
                  FillRow(1, Row("INT32", "0", "4"));
                  form->ACG_DA->SetAllCells(1, 1, "0");
                  PickDataSet(0, "IED1LD0/LLN0.DS1");
                  form->Btn_AddVarClick(nullptr);
                  form->Btn_OKClick(nullptr);
              }),
              mrOk);
    const QByteArray plain = testsupport::ReadFileBytes(File_IEC_61850_Client);
    ASSERT_TRUE(plain.contains("Mnemonic=\"m\"")) << plain.toStdString();
    // Each case adds one thing at one level of the file, from before the root down to a member, so
    // a failure names the level at which the content is lost.
    const struct {
        const char* label;
        QByteArray file;
    } cases[] = {
        {"the file as the window writes it", plain},
        {"an attribute of a picked variable", ReplacedOnce(plain, "Mnemonic=\"m\"", "Mnemonic=\"m\" Unit=\"A\"")},
        {"an attribute of a catalog entry", ReplacedOnce(plain, "FileName=\"IED1.icd\"", "FileName=\"IED1.icd\" Vendor=\"x\"")},
        {"an attribute of a data set", ReplacedOnce(plain, "<DataSet_Item ", "<DataSet_Item Site=\"north\" ")},
        {"an attribute of a member", ReplacedOnce(plain, "<DataSet_DA_Item ", "<DataSet_DA_Item Note=\"x\" ")},
        {"an element beside the lists", ReplacedOnce(plain, "</IEC_68850_Client>", "<Plant>north</Plant></IEC_68850_Client>")},
        {"an element inside a data set", ReplacedOnce(plain, "<DataSet_List_DAs>", "<Note>by hand</Note><DataSet_List_DAs>")},
        {"comments before the root and among the rows",
         "<!-- by hand -->" + ReplacedOnce(plain, "<List_DA_Selected>", "<List_DA_Selected><!-- picked -->")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::WriteFileBytes(File_IEC_61850_Client, c.file);
        // The first OK changes nothing and must return the same bytes. The second opening
        // therefore starts from the same text, and a later difference can come only from the edit.
        EXPECT_EQ(Open([&] { form->Btn_OKClick(nullptr); }), mrOk);
        EXPECT_EQ(testsupport::ReadFileBytes(File_IEC_61850_Client).toStdString(), c.file.toStdString());
        EXPECT_EQ(Open([&] {
                      // Column 18 is the variable's mnemonic, and this is the only cell touched.
                      form->ACG_DA->SetAllCells(18, 1, "m2");
                      form->Btn_OKClick(nullptr);
                  }),
                  mrOk);
        // The expected file is the input with that one value replaced: Mnemonic="m" Unit="A" must
        // become Mnemonic="m2" Unit="A", with the order of the attributes kept.
        EXPECT_EQ(testsupport::ReadFileBytes(File_IEC_61850_Client).toStdString(),
                  ReplacedOnce(c.file, "Mnemonic=\"m\"", "Mnemonic=\"m2\"").toStdString());
    }
}

} // namespace
