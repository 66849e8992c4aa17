/*
 * Turns the saved SNMP trap tables into the text of a MIB module and writes it to a file.
 * Export_SNMP_MIB settles the file name and the consent to overwrite; Read_MIB_Trap_Rows then
 * fills MIB_Read_Desc, MIB_Write_Desc and MIB_Int_Flags from the enabled rows, and Write_MIB_File
 * saves the lines MIB_Lines makes of them. These shared variables link reading and building, so
 * reading has to come first and succeed. A failure comes back as false with its text in error.
 */
#include "app/tables/network/snmp/USNMP_MIB.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/mainwindow/UMarquellFirmWare.h"
#include "app/tables/common/TableEditorFrame.h"
#include "app/tables/network/snmp/USNMP_Trap_Access.h"
#include "app/tables/network/snmp/USNMP_Trap_AccessChecks.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/window/Dialogs.h"


// Runs parallel to the description lists: the flag at an index belongs to the description at that
// index and is true for an integer value.
TMIB_Int_Flags MIB_Int_Flags;

namespace {

constexpr int Text_File_Exists = 1105;
constexpr int Text_Unreadable = 6289;
constexpr int Text_Missing_Section = 6290;
constexpr int Text_Bad_Description = 6291;
constexpr int Text_Same_Description = 6292;
constexpr int Text_MIB_Not_Written = 6293;

const QString Quote = QStringLiteral("\"");
const QString Tab = QStringLiteral("\t");

// Cells of a row from column 1, as the table's one reading gives them; the
// Description stands four cells earlier in a write row.
constexpr int MIB_Cell_Enable = 0;
constexpr int MIB_Cell_Community_Name = 1;
constexpr int MIB_Cell_Type = 2;
// Being counted from column 1, a cell number is one less than its grid column: cell 10 is column
// 11 and cell 6 is column 7.
constexpr int MIB_Read_Cell_Description = 10;
constexpr int MIB_Write_Cell_Description = 6;

// The enabled rows of one table that the editor keeps (up to its first row
// without a Community Name), in file order; false with the reason when a
// description cannot be an object name of the module.
bool ReadTrapSection(const QList<QStringList>& rows, int descriptionCell, TStringList& descriptions,
                     QList<bool>& flags, QStringList& names, QString& error)
{
    for (const QStringList& cells : rows) {
        // A blank Community Name ends the table, whereas a row that is not enabled is merely
        // passed over.
        if (Cell_Blank(cells, MIB_Cell_Community_Name))
            break;
        if (!Check_Box_Ticked(cells.value(MIB_Cell_Enable)))
            continue;
        const QString description = cells.value(descriptionCell);
        // The Description becomes an object name in the module, so it must be well formed, must
        // not repeat a name the module itself uses and must keep to the longest text allowed.
        if (TFSNMP_Trap_Access::Check_Error_CommName_Desc(description, 1)
            || TFSNMP_Trap_Access::Is_MIB_Module_Name(description) || description.size() > SNMP_Trap_Text_Longest) {
            error = Lang_Texts[Text_Bad_Description] + description;
            return false;
        }
        // Names are compared without regard to case, so "Pump" and "PUMP" clash. Empty
        // descriptions are exempt, as ObjectName gives those rows numbered names.
        if (!description.isEmpty() && names.contains(description, Qt::CaseInsensitive)) {
            error = Lang_Texts[Text_Same_Description] + description;
            return false;
        }
        names << description;
        // Description and flag are added together to keep their indexes equal. Object numbers
        // later follow these indexes, not the grid rows: if row 2 of three is disabled, row 3
        // becomes object 2.
        descriptions.Add(description);
        flags << SNMP_Trap_Type_Is_Int(cells.value(MIB_Cell_Type));
    }
    return true;
}

QString Syntax(bool isInt)
{
    return isInt ? QStringLiteral("SYNTAX INTEGER") : QStringLiteral("SYNTAX OCTET STRING");
}

QString ObjectName(const QString& description, const QString& fallback, int number)
{
    // An empty description with the fallback "bufferinval" and number 3 gives "bufferinval3".
    return description.isEmpty() ? fallback + QString::number(number) : description;
}

void AddHead(QStringList& lines)
{
    // Declares the path telvor, gateway, application, data on which the later blocks hang. Numbers
    // 1 to 3 under data are used up here, which is why MIB_Lines starts its blocks at 4. The
    // CONTACT-INFO text is a single quoted string over several lines: its quote opens before the
    // street and closes after the mail domain.
    lines << "GATEWAY DEFINITIONS ::= BEGIN"
          << "IMPORTS"
          << "       MODULE-IDENTITY,OBJECT-TYPE,NOTIFICATION-TYPE"
          << "         FROM SNMPv2-SMI"
          << "         DisplayString, TimeStamp"
          << "         FROM SNMPv2-TC"
          << "         enterprises"
          << "         FROM RFC1155-SMI;"
          << ""
          << "identity MODULE-IDENTITY"
          << "    LAST-UPDATED " + Quote + "201701310000Z" + Quote
          << "    ORGANIZATION " + Quote + Maker_Web_Caption + Quote
          << "    CONTACT-INFO"
          << Tab + " " + Quote + Maker_Street
          << "    " + Maker_Town
          << "    " + Maker_Country
          << "    email:    " + Maker_Mail_Domain + Quote
          << "    DESCRIPTION"
          << Tab + Quote + "MIB objects for agent module " + Quote
          << "    REVISION     " + Quote + "201701310000Z" + Quote
          << "    DESCRIPTION"
          << Tab + Quote + "Corrected notification " + Quote
          << "    REVISION     " + Quote + "200202060000Z" + Quote
          << "    DESCRIPTION"
          << Tab + Quote + "First draft" + Quote
          << "    ::= { telvor 2 }"
          << "telvor          OBJECT IDENTIFIER ::= { enterprises " + QString::number(Maker_Enterprise_Number) + " }"
          << "gateway OBJECT IDENTIFIER::= { telvor 1 }"
          << "application OBJECT IDENTIFIER::= { gateway 1 }"
          << "data OBJECT IDENTIFIER::= { application 1 }"
          << "hellostring OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only  STATUS current  DESCRIPTION "
                 + Quote + Quote + " ::= { data 1}"
          << "countin  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-only  STATUS current  DESCRIPTION " + Quote
                 + Quote + " ::= { data 2}"
          << "countout  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-write STATUS current  DESCRIPTION " + Quote
                 + Quote + " ::= { data 3}";
}

// One table's block: its node under data, eight data blocks, the value node
// and one object per enabled row.
void AddBlock(QStringList& lines, const QString& block, int dataNumber, const QString& access,
              const TStringList& descriptions, const QList<bool>& flags)
{
    const QString values = block + "val";
    lines << block + " OBJECT IDENTIFIER::= { data " + QString::number(dataNumber) + " }";
    // The data blocks take the numbers 1 to 8 under the table's node, which leaves 9 for the value
    // node below.
    for (int k = 1; k <= 8; ++k) {
        const QString n = QString::number(k);
        lines << block + "blk" + n + " OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS " + access
                     + " STATUS current DESCRIPTION " + Quote + "data block n." + n + Quote + " ::= { " + block + " "
                     + n + " }";
    }
    lines << " " + values + " OBJECT IDENTIFIER::= { " + block + " 9 }";
    // An integer row described as "Pump" at index 1 of the read table becomes "Pump OBJECT-TYPE
    // SYNTAX INTEGER" with the place { bufferinval 2 }.
    for (int i = 0; i < descriptions.Count(); ++i) {
        const QString d = descriptions[i];
        lines << ObjectName(d, values, i + 1) + " OBJECT-TYPE " + Syntax(flags.value(i)) + " MAX-ACCESS " + access
                     + " STATUS current DESCRIPTION " + Quote + d + Quote + " ::= { " + values + " "
                     + QString::number(i + 1) + " }";
    }
}

void AddNotifications(QStringList& lines)
{
    lines << "traps OBJECT IDENTIFIER::= { application 2 }"
          << " trapsval OBJECT IDENTIFIER::= { traps 1 }";
    // Each read row gets one notification. It has to name the object exactly as AddBlock did, so
    // the fallback "bufferinval" and the number i + 1 must match the block name in MIB_Lines and
    // the numbering there; otherwise a row without a description would refer to an object the
    // module does not define.
    for (int i = 0; i < MIB_Read_Desc.Count(); ++i) {
        const QString d = MIB_Read_Desc[i];
        const QString n = QString::number(i + 1);
        lines << "trapval" + n + " NOTIFICATION-TYPE OBJECTS { " + ObjectName(d, "bufferinval", i + 1)
                     + " } STATUS current DESCRIPTION " + Quote + d + Quote + " ::= { trapsval " + n + " }";
    }
}

} // namespace

bool Read_MIB_Trap_Rows(QString& error)
{
    // Cleared before the first return, so nothing from an earlier export remains when the file is
    // missing or cannot be read. A fault found later can leave the lists partly filled, so they
    // are of use only after a true result.
    MIB_Read_Desc.Clear();
    MIB_Write_Desc.Clear();
    MIB_Int_Flags = {};
    // No file counts as two empty tables: the export succeeds and the module holds just its fixed
    // parts.
    if (!FileExists(File_SNMP_Trap))
        return true;
    TableRows rows(2);
    // Only collects: the cells go to the table they came from, index 0 for read and 1 for write,
    // and are judged once the whole file has been read.
    const auto keep = [&rows](int g, int, const QStringList& cells, const platform::XmlElement&) { rows[g] << cells; };
    QString reason;
    if (!Visit_Table_File(SNMP_Trap_File(), File_SNMP_Trap, keep, reason, Sections::Required)) {
        // The reader gives its reason only as text, so a missing section is recognised by building
        // the text for each section name and comparing. Any other reason falls through to the
        // general message.
        for (const char* section : {"SNMP_Trap_Read", "SNMP_Trap_Write"}) {
            if (reason == Table_Section_Missing(File_SNMP_Trap, QLatin1String(section))) {
                error = Lang_Texts[Text_Missing_Section] + QLatin1String(section);
                return false;
            }
        }
        error = Lang_Texts[Text_Unreadable] + reason;
        return false;
    }
    // The MIB describes only rows the gateway will have: rows past a table or
    // from its first row without a Community Name on give no MIB, with the
    // message Update Device gives for them.
    if (!Check_SNMP_Trap_Rows_Kept(rows, error))
        return false;
    // Shared by both calls below, so a write row cannot repeat the description of a read row: both
    // tables end up in one module.
    QStringList names;
    // Nor does it describe rows Update Device refuses: after the MIB's own
    // rules on names, the whole row check runs, with Update Device's message.
    return ReadTrapSection(rows[0], MIB_Read_Cell_Description, MIB_Read_Desc, MIB_Int_Flags.read, names, error)
        && ReadTrapSection(rows[1], MIB_Write_Cell_Description, MIB_Write_Desc, MIB_Int_Flags.write, names, error)
        && Check_SNMP_Trap_File(error);
}

QStringList MIB_Lines()
{
    QStringList lines;
    AddHead(lines);
    // The numbers 4 and 5 are the nodes' places under data.
    AddBlock(lines, QStringLiteral("bufferin"), 4, QStringLiteral("read-only"), MIB_Read_Desc, MIB_Int_Flags.read);
    AddBlock(lines, QStringLiteral("bufferout"), 5, QStringLiteral("read-write"), MIB_Write_Desc,
             MIB_Int_Flags.write);
    AddNotifications(lines);
    lines << QStringLiteral("END");
    return lines;
}

bool Write_MIB_File(const QString& name, QString& error)
{
    TStringList file;
    for (const QString& line : MIB_Lines())
        file.Add(line);
    // A failed save arrives as an exception and is turned into the false and error text that
    // callers expect.
    try {
        file.SaveToFile(name, TEncoding::ANSI);
    } catch (const Exception& e) {
        error = Lang_Texts[Text_MIB_Not_Written] + e.Message();
        return false;
    }
    return true;
}

bool Export_SNMP_MIB(const QString& argument, QString& error)
{
    QString name = argument;
    if (name.isEmpty()) {
        TSaveDialog* dialog = FMarquellFirmWare->SaveMIB;
        dialog->SetInitialDir(Path_Project);
        // Cancelling is no failure: the answer is true with error untouched, and the same holds
        // for declining to overwrite. True therefore does not prove that a file was written.
        if (!dialog->Execute())
            return true;
        name = dialog->FileName();
    }
    // The question defaults to No, and any answer but Yes leaves the existing file as it is.
    if (FileExists(name) && MessageDlg(Lang_Texts[Text_File_Exists], mtConfirmation, mbYesNo, 0, mbNo) != mrYes)
        return true;
    // Writing starts only after the rows were read without fault, so a faulty table leaves an
    // existing file unchanged even when overwriting was agreed to.
    return Read_MIB_Trap_Rows(error) && Write_MIB_File(name, error);
}
