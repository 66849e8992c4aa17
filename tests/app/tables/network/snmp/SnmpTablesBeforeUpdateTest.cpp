// "SNMP_Trap.xml" as the check before Update Device reads it: a file the
// editor would refuse, or whose rows it would not keep, stops the update with
// the editor's message; a file it accepts passes.

#include "tests/app/tables/network/snmp/SnmpAccessFixture.h"

#include "app/communication/USaveBinccChecks.h"

#include <QDir>

namespace {

// A read row; an `enable` of "-" leaves the attribute out.
QString ReadRowXml(const QString& enable, const QString& name, const QString& description, const QString& numBits = "16",
                   const QString& position = "10", const QString& bit = "0")
{
    const QString enableAttribute = enable == "-" ? QString() : R"(Enable=")" + enable + R"(" )";
    return "<row " + enableAttribute + R"(Community_Name=")" + name
        + R"(" Type="Int" On_Change="N" On_Command="N" On_Timer="N" Time="" Position=")" + position + R"(" Bit=")" + bit
        + R"(" NumBits=")" + numBits + R"(" Description=")" + description
        + R"(" IP_Address="192.168.1.10" Conversion="None" Mnemonic=""/>)";
}

QString WriteRowXml(const QString& description, const QString& type = "Int", const QString& numBits = "16",
                    const QString& position = "12", const QString& bit = "0")
{
    return R"(<row Enable="Y" Community_Name="public" Type=")" + type + R"(" Position=")" + position + R"(" Bit=")"
        + bit + R"(" NumBits=")" + numBits + R"(" Description=")" + description
        + R"(" Conversion="None" Mnemonic=""/>)";
}

QString TrapFile(const QString& read, const QString& write)
{
    return "<SNMP_Trap><SNMP_Trap_Read>" + read + "</SNMP_Trap_Read><SNMP_Trap_Write>" + write
        + "</SNMP_Trap_Write></SNMP_Trap>";
}

TEST_F(SnmpAccess, TheCheckBeforeUpdateGivesTheEditorsVerdict)
{
    QString full;
    for (int i = 0; i < 257; ++i)
        full += ReadRowXml("N", "public", "");
    const QString notKept = Lang_Texts[1112] + QDir::toNativeSeparators(File_SNMP_Trap);
    struct Case {
        const char* name;
        QString file;
        QString message; // empty: passes
        int boxesAtShow; // the editor's warning of rows it leaves out
    };
    const Case cases[] = {
        {"valid", TrapFile(ReadRowXml("Y", "public", "temp"), WriteRowXml("set")), {}, 0},
        {"disabled rows are not checked", TrapFile(ReadRowXml("N", "pub lic", "Bad", "99"), WriteRowXml("set")), {}, 0},
        {"a write row too long", TrapFile(ReadRowXml("Y", "public", "temp"), WriteRowXml("set", "String", "17")),
         Lang_Texts[6260] + "1" + Lang_Texts[6274], 0},
        {"the second read row", TrapFile(ReadRowXml("Y", "public", "a") + ReadRowXml("Y", "pub-lic", "b"), ""),
         Lang_Texts[6260] + "2" + Lang_Texts[6276], 0},
        {"one description in both tables", TrapFile(ReadRowXml("Y", "public", "same"), WriteRowXml("same")),
         Lang_Texts[6280], 0},
        {"more rows than the table", TrapFile(full, ""),
         Lang_Format(1113, {QStringLiteral("SNMP_Trap_Read"), 256, 257}) + QDir::toNativeSeparators(File_SNMP_Trap), 1},
        {"a row after one without its key", TrapFile(ReadRowXml("N", "", "") + ReadRowXml("Y", "public", "x"), ""),
         notKept + ": \"SNMP_Trap_Read\"", 0},
        // The image builder and the MIB take a row without "Enable" as not
        // enabled; the editor and the check read it so too.
        {"a row without Enable is not checked", TrapFile(ReadRowXml("-", "pub lic", "Bad", "99"), WriteRowXml("set")), {}, 0},
        // Positions and start bits are picked from the editor's lists
        // ("0" .. "1439", "0" .. "7"); a hand-edited position past the last
        // is refused naming the last, one that is none as not picked.
        {"the last read position", TrapFile(ReadRowXml("Y", "public", "temp", "16", "1439", "7"), WriteRowXml("set")), {}, 0},
        {"a read position past the list", TrapFile(ReadRowXml("Y", "public", "temp", "16", "1440"), WriteRowXml("set")),
         Lang_Texts[6260] + "1" + Lang_Texts[6298], 0},
        {"a write position past the list", TrapFile(ReadRowXml("Y", "public", "temp"), WriteRowXml("set", "Int", "16", "5000")),
         Lang_Texts[6260] + "1" + Lang_Texts[6299], 0},
        {"a negative read position", TrapFile(ReadRowXml("Y", "public", "temp", "16", "-1"), WriteRowXml("set")),
         Lang_Texts[6260] + "1" + Lang_Texts[6263], 0},
        {"a read start bit past the list", TrapFile(ReadRowXml("Y", "public", "temp", "16", "10", "8"), WriteRowXml("set")),
         Lang_Texts[6260] + "1" + Lang_Texts[6264], 0},
        {"a write start bit past the list", TrapFile(ReadRowXml("Y", "public", "temp"), WriteRowXml("set", "Int", "16", "12", "9")),
         Lang_Texts[6260] + "1" + Lang_Texts[6271], 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(File_SNMP_Trap, c.file);
        QString message;
        EXPECT_EQ(Check_Bank_Tables(message), c.message.isEmpty());
        // The editor's message, then where the fault lies: file, table, row, rule.
        EXPECT_TRUE(message.startsWith(c.message)) << message.toStdString();
        EXPECT_TRUE(c.message.isEmpty() || message.contains(QDir::toNativeSeparators(File_SNMP_Trap)))
            << message.toStdString();
        if (c.boxesAtShow || c.message.startsWith(notKept) || c.message.startsWith(Lang_Texts[1113].left(20)))
            continue; // the editor warns at show, or asks at OK before it drops them
        EXPECT_EQ(Open([&] {
                      if (!c.message.isEmpty())
                          seams->AnswerMessage(mrOk);
                      editor->Btn_OK->Click();
                  }),
                  c.message.isEmpty() ? mrOk : mrCancel);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(seams->Messages().last().toStdString(), c.message.toStdString());
        }
    }
}

} // namespace
