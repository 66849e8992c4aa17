// The browse window with the browse library's stand-in beside the executable.

#include "tests/app/tables/network/opcua/OpcUaFixture.h"

#include "app/shell/buttons/LbButton.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/ui/panels/Label.h"

namespace {

using opcuatest::ScriptVariable;

// Each test puts a scripted library beside the executable, or leaves it out, sets the server and
// shows the browse window modally. The browse itself runs on `Timer_Scan`, so the timer going
// disabled is the sign that the result is in. The tests then compare three things: the grid's
// cells, the records kept in `List_Var`, and the log the library writes of its own loading, calls
// and unloading. Handlers and message answers have to be queued before `ShowModal`, which returns
// only once the window is closed.
class OpcUaBrowse : public opcuatest::OpcUaWindows {
protected:
    void SetServer(const char* address)
    {
        TFOPC_UA_Scan_Server& scan = *FOPC_UA_Scan_Server;
        // The values reach the library in this order: the first test finds 1, operator, secret,
        // two empty texts, 2 and 5 after the address in the "begin" entry.
        scan.Server = {address, 1, "operator", "secret", "", "", 2, 5};
    }
    // Shows the window; `work` runs once the browse is over, then OK.
    TModalResult Browse(const std::function<void(TFOPC_UA_Scan_Server&)>& work, int boxes = 0)
    {
        TFOPC_UA_Scan_Server& scan = *FOPC_UA_Scan_Server;
        seams->HandleModal(scan, [&] {
            testsupport::WaitFor([&] { return !scan.Timer_Scan->Enabled(); });
            work(scan);
            scan.Btn_OK->Click();
        });
        // One answer for each message box the browse is expected to raise; they are queued now
        // because the boxes come up inside `ShowModal`.
        for (int i = 0; i < boxes; ++i)
            seams->AnswerMessage(mrOk);
        return scan.ShowModal();
    }
    static QStringList Row(TFOPC_UA_Scan_Server& scan, int row)
    {
        // Columns 1 to 8, so index 0 of the result is the read tick in column 1.
        QStringList cells;
        for (int c = 1; c < 9; ++c)
            cells << scan.ACG_OPC_UA_Scan_Var->AllCells(c, row);
        return cells;
    }
};

TEST_F(OpcUaBrowse, TheLibraryGetsTheServerAndItsRecordsFillTheGrid)
{
    // The script is a count line and then one record a variable. The first record (2, 3, 0, ...,
    // 10, 0) shows as namespace 2, a String node and type Double; access 0 reads Read/Write as 3
    // does, while 1 is Read and 2 is Write. The texts are string id, byte string and display name,
    // with \N for none. The literal is split before "C" because C is a hex digit and would be
    // drawn into the escape.
    InstallLibrary(OPC_UA_SEARCH_WHOLE,
                   "4\n" + ScriptVariable(2, 3, 0, "Tank.Level\t\\N\tLevel \xC2\xB0" "C", 10, 0)
                       + ScriptVariable(0, 0, 85, "\\N\t\\N\tState", 5, 1)
                       + ScriptVariable(1, 4, 0, "\\N\t\\N\t\\N", 15, 2,
                                        "6BA7B810\t9DAD\t11D1\t80B400C04FD430C8")
                       + ScriptVariable(3, 5, 0, "\\N\tAQID\tRaw", 14, 3));
    SetServer("opc.tcp://127.0.0.1:4840");
    TFOPC_UA_Scan_Server& scan = *FOPC_UA_Scan_Server;
    seams->HandleModal(scan, [&] {
        // drawn first: nothing loaded until the first tick
        EXPECT_TRUE(scan.LWaiting->Visible());
        EXPECT_EQ(LibraryLog(), QStringList());
        ASSERT_TRUE(testsupport::WaitFor([&] { return !scan.Timer_Scan->Enabled(); }));
        EXPECT_FALSE(scan.LWaiting->Visible());
        platform::SaveScreenshot(scan, QStringLiteral("opcua_browse"));
        scan.Btn_OK->Click();
    });
    EXPECT_EQ(scan.ShowModal(), mrOk);
    EXPECT_EQ(LibraryLog(), QStringList({"load", "begin\topc.tcp://127.0.0.1:4840\t1\toperator\tsecret\t\t\t2\t5",
                                         "variable\t0", "variable\t1", "variable\t2", "variable\t3", "unload"}));
    EXPECT_EQ(Row(scan, 1), QStringList({"Y", "Y", "Level \u00B0C", "String", "Tank.Level", "Double", "2", "Read/Write"}));
    EXPECT_EQ(Row(scan, 2), QStringList({"Y", "N", "State", "Numeric", "85", "Int32", "0", "Read"}));
    EXPECT_EQ(Row(scan, 3), QStringList({"N", "Y", "", "Guid", "6BA7B810-9DAD-11D1-80B4-00C04FD430C8", "", "1", "Write"}));
    EXPECT_EQ(Row(scan, 4), QStringList({"Y", "Y", "Raw", "ByteString", "AQID", "ByteString", "3", "Read/Write"}));
    // the texts were copied while the library was there; it has freed its own
    ASSERT_EQ(scan.List_Var.Count(), 4);
    EXPECT_STREQ(scan.List_Var[0].displayName, "Level \xC2\xB0" "C");
    EXPECT_STREQ(scan.List_Var[0].stringname, "Tank.Level");
    EXPECT_STREQ(scan.List_Var[3].byteString, "AQID");
    EXPECT_STREQ(scan.List_Var[2].displayName, ""); // none given reads empty
}

TEST_F(OpcUaBrowse, ACountBelowOneGivesAnEmptyGridAndNoVariableCalls)
{
    // A record follows the count of -3, so a browse that ignored the count would leave a
    // "variable" entry in the log.
    InstallLibrary(OPC_UA_SEARCH_WHOLE, "-3\n" + ScriptVariable(0, 0, 1, "a\tb\tc", 0, 0));
    SetServer("opc.tcp://h");
    Browse([](TFOPC_UA_Scan_Server& scan) {
        EXPECT_FALSE(scan.LWaiting->Visible());
        // Select All R on an empty result does nothing
        scan.Btn_SelectAllRead->Click();
        // The heading and one blank row: an empty result still keeps a first data row.
        EXPECT_EQ(scan.ACG_OPC_UA_Scan_Var->RowCount(), 2);
        EXPECT_EQ(Row(scan, 1), QStringList(8, QString()));
    });
    EXPECT_EQ(LibraryLog().filter(QStringLiteral("variable")), QStringList());
    EXPECT_EQ(LibraryLog().last(), "unload");
}

TEST_F(OpcUaBrowse, AMissingLibraryOrEntryPointIsNamed)
{
    // No library is installed for the first showing, so the one box names it as missing and the
    // waiting label stays up.
    SetServer("opc.tcp://h");
    Browse([](TFOPC_UA_Scan_Server& scan) { EXPECT_TRUE(scan.LWaiting->Visible()); }, 1);
    EXPECT_EQ(seams->Messages(), QStringList({Lang_Texts[5730]}));

    InstallLibrary(OPC_UA_SEARCH_PARTIAL, "1\n" + ScriptVariable(0, 0, 1, "a\tb\tc", 0, 0));
    Browse([](TFOPC_UA_Scan_Server& scan) { EXPECT_TRUE(scan.List_Var.IsEmpty()); }, 1);
    EXPECT_EQ(seams->Messages().last(), Lang_Texts[5731]);
    // The library lacking an entry point is unloaded again, and "begin" is never called.
    EXPECT_EQ(LibraryLog(), QStringList({"load", "unload"}));
}

TEST_F(OpcUaBrowse, AnEmptyAddressShowsTheLastResultWithoutACall)
{
    InstallLibrary(OPC_UA_SEARCH_WHOLE, "2\n" + ScriptVariable(0, 0, 1, "a\tb\tFirst", 0, 1)
                                            + ScriptVariable(0, 0, 2, "a\tb\tSecond", 0, 2));
    SetServer("opc.tcp://h");
    Browse([](TFOPC_UA_Scan_Server& scan) {
        // Both rows now read N, Y, which differs from the access level of the first record; that
        // row is the one that later proves the ticks were reset.
        scan.Btn_SelectAllWrite->Click();
        scan.Btn_ClearAllRead->Click();
        EXPECT_EQ(Row(scan, 1).mid(0, 2), QStringList({"N", "Y"}));
        EXPECT_EQ(Row(scan, 2).mid(0, 2), QStringList({"N", "Y"}));
    });
    const QStringList log = LibraryLog();
    SetServer("");
    Browse([](TFOPC_UA_Scan_Server& scan) {
        EXPECT_FALSE(scan.Timer_Scan->Enabled());
        // shown again from the records: the ticks start from the access levels
        EXPECT_EQ(Row(scan, 1).mid(0, 3), QStringList({"Y", "N", "First"}));
        EXPECT_EQ(Row(scan, 2).mid(0, 3), QStringList({"N", "Y", "Second"}));
    });
    // An unchanged log means the library was not even loaded for the second showing.
    EXPECT_EQ(LibraryLog(), log);
}

} // namespace
