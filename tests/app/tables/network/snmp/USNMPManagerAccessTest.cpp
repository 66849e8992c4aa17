// The SNMP manager table: each row's checks in their order, the duplicate
// requests, the character budget, and its one-table file.

#include "app/tables/network/snmp/USNMPManagerAccess.h"
#include "tests/app/tables/common/TableEditorFixture.h"

#include "platform/xml/XmlDocument.h"

namespace {

class SnmpManager : public TableEditorTest<TFSNMPManagerAccess> {
protected:
    // The table file's path is set before CreateEditor, so the editor is made with its file
    // already named.
    void SetUp() override
    {
        StartProject();
        File_SNMP_Manager = Path_Project + "/SNMP_Manager.xml";
        CreateEditor();
    }

    TExColumnGrid* Grid() const { return editor->ACG_SNMP(); }

    // A row from column 1 that passes every check.
    static QStringList Row(const QString& ip = "192.168.1.10", const QString& oid = "1.3.6.1")
    {
        // Item i of this list goes to grid column i + 1: the OID at index 4 is column 5, and the
        // closing "m" at index 21 is column 22. Column 0 is not part of the row, so an index and
        // its column differ by one throughout these tests.
        return {"Y", ip, "2", "public", oid, "Int", "Get", "N", "N", "N", "", "0", "4", "None", "N",
                "", "", "", "", "", "", "m"};
    }
    using Change = std::pair<int, QString>; // column, text
    // The row is taken by value, so the caller's list stays as it was. Columns count from 1 as in
    // the grid: {5, "1."} sets row[4]. There is no range check, so a column must lie between 1 and
    // the length of the row.
    static QStringList With(QStringList row, const QList<Change>& changes)
    {
        for (const auto& [column, text] : changes)
            row[column - 1] = text;
        return row;
    }

    // Shows the editor, fills rows 1, 2, ... and presses OK; the boxes shown.
    QStringList PressOK(const QList<QStringList>& rows, bool fault)
    {
        // With the old file gone, the editor has no rows of an earlier call to load, and a file
        // found after OK was written by this call.
        QFile::remove(File_SNMP_Manager);
        // The list of messages grows over the whole test, and one test calls this helper many
        // times; the count taken here lets mid(before) return the new boxes alone.
        const int before = int(seams->Messages().size());
        const TModalResult result = Open([&] {
            for (int i = 0; i < rows.size(); ++i)
                Fill(Grid(), i + 1, rows[i]);
            // The answer is queued before the click because the box appears while Click is still
            // running. It is queued just for an expected fault, so no unused answer is left for
            // the next call.
            if (fault)
                seams->AnswerMessage(mrOk);
            editor->Btn_OK->Click();
        });
        // A refused OK must end as mrCancel with no file on disk, a passing one as mrOk with the
        // file written. Both are checked here, so the callers compare nothing but the texts.
        EXPECT_EQ(result, fault ? mrCancel : mrOk);
        EXPECT_EQ(QFile::exists(File_SNMP_Manager), !fault);
        return seams->Messages().mid(before);
    }
};

TEST_F(SnmpManager, RowChecksStopAtTheFirstFault)
{
    // "1." and 127 digits make 129 characters, one more than the longest OID that the budget test
    // below has accepted. The second number is also far above $FFFFFFFF, so this case shows that
    // the length is checked before the size of the numbers.
    const QString digits129 = "1." + QString(127, u'2');
    struct Case {
        QList<std::pair<int, QString>> changes;
        const char* fault; // empty: passes
    };
    // Each case changes a few cells of the passing row. The limits come in pairs: 4294967295 is
    // $FFFFFFFF and passes, 4294967296 does not. "$1F4" and "x1F4" would be 500 in hexadecimal,
    // within the range, yet are refused, so the numbers must be decimal. Column 11 is checked only
    // when column 10 is ticked, and columns 19 to 21 only for version 3. An empty security level
    // asks for both modes, just as "Auth Priv" does.
    const Case cases[] = {
        {{}, ""},
        {{{2, "192.168.1"}}, "!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {{{2, " 192.168.1.10 "}}, ""},
        {{{5, ".1"}}, "!! OID string cannot start with a \".\""},
        {{{5, "1."}}, "!! OID string cannot finish with a \".\""},
        {{{5, "1..2"}}, "!! OID string cannot contains two or more consecutive \".\""},
        {{{5, "1.a"}}, "!! OID string can contains only number and \".\""},
        {{{5, ""}}, "!! OID string can contains only number and \".\""},
        {{{5, digits129}}, "!! OID string is too much length"},
        {{{5, "1.4294967296"}}, "!! OID string cannot contains number major of $FFFFFFFF between two \".\""},
        {{{5, "1.4294967295"}}, ""},
        {{{10, "Y"}, {11, "0"}}, "!! Time must be between 1 and 100000000 ms"},
        {{{10, "Y"}, {11, "100000001"}}, "!! Time must be between 1 and 100000000 ms"},
        {{{10, " Y "}, {11, "500 "}}, ""},
        {{{10, " Y "}, {11, "500.5"}}, "!! Time must be between 1 and 100000000 ms"},
        {{{10, "Y"}, {11, "100000000"}}, ""},
        {{{10, "Y"}, {11, "x1F4"}}, "!! Time must be between 1 and 100000000 ms"},
        {{{10, "Y"}, {11, "$1F4"}}, "!! Time must be between 1 and 100000000 ms"},
        {{{10, "y"}, {11, "0"}}, "!! Time must be between 1 and 100000000 ms"},
        {{{10, "N"}, {11, "abc"}}, ""},
        {{{13, "1025"}}, "!! Number bytes must be between 0 and 1024"},
        {{{13, ""}}, "!! Number bytes must be between 0 and 1024"},
        {{{13, "1024"}}, ""},
        {{{13, "X400"}}, "!! Number bytes must be between 0 and 1024"},
        {{{13, " 1024 "}}, ""},
        {{{14, " "}}, "!! Conversion not selected"},
        {{{3, "3"}, {19, "Auth NoPriv"}}, "!! Auth Mode must be selected"},
        {{{3, "3"}, {19, "Auth NoPriv"}, {20, "MD5"}}, ""},
        {{{3, "3"}, {19, "Auth Priv"}, {20, "MD5"}}, "!! Priv Mode must be selected"},
        {{{3, "3"}, {19, "Auth Priv"}, {20, "SHA"}, {21, "DES"}}, ""},
        {{{3, "3"}, {19, ""}}, "!! Auth Mode must be selected"},
        {{{3, "3"}, {19, ""}, {20, "MD5"}}, "!! Priv Mode must be selected"},
        {{{3, "3"}, {19, "NoAuth NoPriv"}}, ""},
        {{{3, "2"}, {19, "Auth Priv"}}, ""},
        // with two faults the first shows
        {{{2, "bad"}, {5, ".1"}}, "!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {{{13, "2000"}, {14, ""}}, "!! Number bytes must be between 0 and 1024"},
        // the boxes are read by the rule of every table: trimmed, in either case
        {{{1, " Y "}, {5, "1."}}, "!! OID string cannot finish with a \".\""},
        {{{1, "y"}, {5, "1."}}, "!! OID string cannot finish with a \".\""},
        {{{1, "n"}, {5, "1."}}, ""},
    };
    for (const Case& c : cases) {
        const QStringList row = With(Row(), c.changes);
        SCOPED_TRACE(row.join(',').toStdString());
        // *c.fault is the first character of the text, and for "" that is the terminating zero,
        // which counts as false. Comparing whole lists also proves that one box was shown and no
        // second fault followed it.
        EXPECT_EQ(PressOK({row}, *c.fault), *c.fault ? QStringList{"Error row 1" + QString(c.fault)} : QStringList());
    }
}

TEST_F(SnmpManager, TwoEnabledRowsMayNotAskTheSameDeviceForTheSameObject)
{
    const QString same = "Error in rows 1 and 2!! Same IP Address, Version and OID used";
    struct Case {
        QList<QStringList> rows;
        QString message; // empty: passes
    };
    const Case cases[] = {
        {{Row("10.0.0.1"), Row("10.0.0.1")}, same},
        {{Row("10.0.0.1"), With(Row(" 10.0.0.1"), {{3, "2 "}, {5, "1.3.6.1"}})}, same},
        {{Row("10.0.0.1"), With(Row("10.0.0.1"), {{1, "N"}})}, ""},
        {{Row("10.0.0.1"), With(Row("10.0.0.1"), {{3, "1"}})}, ""},
        {{Row("10.0.0.1"), Row("10.0.0.2"), Row("10.0.0.1"), Row("10.0.0.2")},
         "Error in rows 1 and 3!! Same IP Address, Version and OID used"},
        // a row fault comes before any pair
        {{Row("10.0.0.1"), Row("10.0.0.1"), With(Row(), {{13, "2000"}})},
         "Error row 3!! Number bytes must be between 0 and 1024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_EQ(PressOK(c.rows, !c.message.isEmpty()), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

// Each valid OID takes its length and a terminating zero of the budget, as
// do a version 3 row's User and the passwords of the flags in use; community
// names take nothing.
TEST_F(SnmpManager, TheTextsOfAllRowsMustFitTheBudget)
{
    // 365 names of 200 characters are 73000 in all, more than the whole budget, so the first OK
    // below could not pass if community names were counted.
    const QString community(200, u'c');
    QList<QStringList> rows;
    for (int i = 0; i < 365; ++i) {
        // Sixty times "1." is 120 characters, and the row number padded to 8 digits brings the OID
        // to 128. The number also makes each OID different, as in "...00000007" for i = 7; without
        // it the duplicate check would stop these rows before the budget is reached.
        const QString oid = QString("1.").repeated(60) + QString::number(i).rightJustified(8, u'0');
        ASSERT_EQ(oid.size(), 128);
        rows << With(Row("10.0.0.1", oid), {{4, community}});
    }
    // The last row becomes version 3 with two passwords of 500 characters each. "NoAuth NoPriv"
    // uses neither, so they must add nothing yet.
    rows[364] = With(rows[364], {{3, "3"}, {19, "NoAuth NoPriv"}, {17, QString(500, u'a')}, {18, QString(500, u'p')}});

    rows[364][15] = QString(17, u'u'); // 1 + 365 * 129 + 18 = 47104
    EXPECT_EQ(PressOK(rows, false), QStringList());

    // One more character in the User gives 47105, one above the highest sum that passes.
    rows[364][15] = QString(18, u'u');
    EXPECT_EQ(PressOK(rows, true),
              QStringList{"Error!! Too many charaters used for Community Name / User, OID, AuthPass and PrivPass"});

    // The passwords count once their security level uses them.
    rows[364][15] = QString(17, u'u');
    rows[364][18] = "Auth NoPriv";
    rows[364][19] = "MD5";
    // The User is back at the length that just fits, so the password now in use is what breaks the
    // budget. The number of boxes is compared here, not their text.
    EXPECT_EQ(PressOK(rows, true).size(), 1);

    // Every row is checked before the budget.
    rows[364][18] = "NoAuth NoPriv";
    // The 18-character User alone is over the budget again, and the row added as number 366 has a
    // bad address. The row's message wins, so the sum is not judged until the rows have passed.
    rows[364][15] = QString(18, u'u');
    rows << With(Row(), {{2, "x"}});
    EXPECT_EQ(PressOK(rows, true), QStringList{"Error row 366!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"});
}

TEST_F(SnmpManager, FreshOkWritesTheRootAndTheComment)
{
    EXPECT_EQ(Open([&] { editor->Btn_OK->Click(); }), mrOk);
    EXPECT_EQ(Read(File_SNMP_Manager).toStdString(), "<SNMP_Manager_Access/><!--SW_VERSION = 1.000-->");
}

TEST_F(SnmpManager, AFixtureIsWrittenBackByteForByte)
{
    const QString fixture = Read(CONFIGURATOR_FIXTURES "/tables/SNMP_Manager.xml");
    // An empty fixture would make the comparison at the end worthless, so the test stops here.
    ASSERT_FALSE(fixture.isEmpty());
    Write(File_SNMP_Manager, fixture);
    EXPECT_EQ(Open([&] {
                  // The cells keep the outer and double spaces of the file. The checks trim what
                  // they read but must not change the cell, or the file could not come back byte
                  // for byte.
                  EXPECT_EQ(Grid()->AllCells(2, 1), " 192.168.1.20");
                  EXPECT_EQ(Grid()->AllCells(22, 2), " spare  row ");
                  EXPECT_EQ(editor->UsedRows(0), 3);
                  editor->Btn_OK->Click();
              }),
              mrOk);
    EXPECT_EQ(Read(File_SNMP_Manager).toStdString(), fixture.toStdString());
}

TEST_F(SnmpManager, MissingAttributesTakeTheirDefaults)
{
    // an element that is not a row and carries none of a row's attributes (a
    // note) is no row, and takes nothing from the rows
    Write(File_SNMP_Manager, "<SNMP_Manager_Access><row IP_Address=\"10.0.0.1\"/><anything Note=\"9.9\"/>"
                             "<row OID=\"1.2\" Enable=\"N\"/></SNMP_Manager_Access>");
    Open([&] {
        // The 23 counts column 0 as well, so RowOf returns the 22 cells of columns 1 to 22. A
        // missing Enable gives "Y" in this table, whereas the SNMP agent table takes it as "N".
        EXPECT_EQ(RowOf(Grid(), 1, 23), QStringList({"Y", "10.0.0.1", "", "", "", "", "", "N", "N", "N", "", "", "",
                                                     "None", "N", "", "", "", "", "", "", ""}));
        // The row is the third element of the file but lands in grid row 2: the note between them
        // leaves no gap.
        EXPECT_EQ(RowOf(Grid(), 2, 23), QStringList({"N", "", "", "", "1.2", "", "", "N", "N", "N", "", "", "",
                                                     "None", "N", "", "", "", "", "", "", ""}));
        // The count is 1 although two rows are shown; the second has Enable "N".
        EXPECT_EQ(editor->UsedRows(0), 1);
    });
}

TEST_F(SnmpManager, WindowColumnsAndTexts)
{
    EXPECT_EQ(editor->ClientWidth(), 1230);
    EXPECT_EQ(editor->ClientHeight(), 337);
    EXPECT_EQ(editor->PageControl, nullptr);
    EXPECT_EQ(editor->Font().Name(), "Verdana");
    EXPECT_EQ(editor->Font().Height(), -11);
    EXPECT_EQ(editor->Caption(), "Set SNMP Manager Access");
    EXPECT_EQ(Grid()->Name(), "ACG_SNMP");
    EXPECT_EQ(Grid()->ColCount(), 23);
    // Column 0 has an item of its own, so an index into Columns()->Items is the grid column
    // itself: Items(14) is the column that Row() fills with "None".
    EXPECT_EQ(Grid()->Columns()->Items(0)->Header(), "N");
    EXPECT_EQ(Grid()->Columns()->Items(14)->Header(), "Conversion");
    EXPECT_EQ(Grid()->Columns()->Items(19)->ComboItems()->Count(), 3);
    EXPECT_EQ(Grid()->Columns()->Items(4)->Editor(), edComboEdit);
    EXPECT_EQ(editor->Btn_PasteRow->Hint(), "Paste the fields in the selected row");
    QString hint;
    editor->GridHint(Grid(), 0, 21, hint);
    EXPECT_EQ(hint, "Select the Privacy Mode (only if Security Level is set to \"Auth Priv\"");
    EXPECT_FALSE(Grid()->OnClickCell);
    Open([&] {
        // 513 is the header row and 512 table rows, which is why the last number in column 0 is
        // 512.
        EXPECT_EQ(Grid()->RowCount(), 513);
        EXPECT_EQ(Grid()->AllCells(0, 512), "512");
        EXPECT_EQ(Grid()->Columns()->Items(12)->ComboItems()->Count(), 1440);
        // The list runs from 0 to 1439, so each end value equals its index.
        EXPECT_EQ(Grid()->Columns()->Items(12)->ComboItems()->Strings(1439), "1439");
    });
}

} // namespace
