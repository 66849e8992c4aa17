/*
 * Builds the PROFIBUS GSD text for the gateway from its two data area sizes and saves it under a
 * name the user picks. Export_GSD_File reads the sizes into GSD_Size_In and GSD_Size_Out, makes a
 * trial build to refuse sizes that need too many modules, asks for the name and calls
 * Write_GSD_File, which builds the text again from the same two globals. The file is written from
 * the master's side, so the gateway's output size becomes the master's input and the other way
 * round.
 */
#include "app/tables/fieldbus/profibus/UProfibus_GSD.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/fieldbus/FieldbusDescriptionFiles.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/window/Dialogs.h"

// Sizes in bytes as the gateway sees them. Write_GSD_File takes them from here and not as
// arguments, so they must be set before it is called.
qint32 GSD_Size_In = 0;
qint32 GSD_Size_Out = 0;

namespace {

constexpr int Text_No_ParGen = 1104;
constexpr int Text_GSD_Overwrite = 1103;
constexpr int Text_Too_Many_Modules = 1110;
constexpr int Module_Bytes = 64;
// A module's number is also written as a two-digit hex byte, which ends at 255.
constexpr int Most_Modules = 255;

int ModuleCount(qint32 size)
{
    // Rounds up to whole modules: 64 bytes need one, 65 need two, and zero or less needs none. The
    // sum is made in 64 bits because adding 63 to a size near the top of qint32 would overflow.
    return size <= 0 ? 0 : int((qint64(size) + Module_Bytes - 1) / Module_Bytes);
}

QString Hex2(int value)
{
    // Pads to two digits, so 7 gives "07" and 63 gives "3F". A value above 255 would come out
    // longer.
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QString Boxed(const QString& content)
{
    return QStringLiteral(";*") + content.leftJustified(82, u' ') + QStringLiteral("*");
}

QString Rule(QChar c, int count)
{
    // The count leaves out the semicolon, so 84 gives a line of 85 characters, as wide as the
    // boxed ones.
    return QStringLiteral(";") + QString(count, c);
}

void GsdHeader(QStringList& l)
{
    using namespace fieldbus_identity;
    // Eleven spaces match the length of the " Vendor:   " label, so the lines below it line up
    // with the company name.
    const QString indent(11, u' ');
    const QString frame = QStringLiteral(";* ") + QString(80, u'=') + QStringLiteral(" *");
    l << QStringLiteral(";")
      << QStringLiteral(";********************* PROFIBUS Slave / LoRaWAN - Converter *************************")
      << frame << Boxed({});
    l << Boxed(QStringLiteral(" Vendor:   ") + Company) << Boxed(indent + Street) << Boxed(indent + Town)
      << Boxed(indent + Country) << Boxed(indent + QStringLiteral("Tel. : ") + Telephone)
      << Boxed(indent + QStringLiteral("FAX. : ") + Fax) << Boxed(indent + QStringLiteral("eMail: ") + EMail);
    l << Boxed({}) << frame << Boxed({})
      << QStringLiteral(";* Function:       PROFIBUS Slave / LoRaWAN - Converter                             *")
      << Boxed({}) << Boxed({}) << Boxed(QStringLiteral(" Order Number : GVX81")) << Boxed({}) << Boxed({})
      << Rule(u'*', 84) << QString() << QString() << QStringLiteral("#Profibus_DP") << QString() << QString();
}

// The numbers 1, 2 and 3 given to these text lists are what Prm_Text_Ref names in ParameterBlocks;
// renumber both together.
void TextLists(QStringList& l)
{
    l << Rule(u'=', 84)
      << QStringLiteral(";==== Prm-Text-Def-List =============================================================")
      << Rule(u'=', 84) << QString();
    l << QStringLiteral("PrmText=1") << QStringLiteral("Text(0)=\"disable\"") << QStringLiteral("Text(1)=\"enable\"")
      << QStringLiteral("EndPrmText") << QString();
    l << QStringLiteral("PrmText  = 2") << QStringLiteral("Text(0)  = \"clock up\"")
      << QStringLiteral("Text(1)  = \"clock down\"") << QStringLiteral("EndPrmText") << QString();
    l << QStringLiteral("PrmText  = 3");
    // Gives Text(1) as "10" up to Text(5) as "50". The entries start at 1 because the counter
    // timebase that refers to this list runs from 1 to 5.
    for (int i = 1; i <= 5; ++i)
        l << QStringLiteral("Text(%1)  = \"%2\"").arg(i).arg(i * 10);
    l << QStringLiteral("EndPrmText") << QString() << QString();
}

void ParameterBlocks(QStringList& l)
{
    l << Rule(u'=', 85)
      << QStringLiteral(";==== Ext-User-Prm-Data-Def-List =====================================================")
      << Rule(u'=', 85) << QString();
    const struct {
        const char* head;
        QStringList lines;
    } blocks[] = {
        {"[SlotNumber]", {"Unsigned8 0 0-32"}},
        {"Diagnostic Alarm", {"Bit(0) 0 0-1", "Prm_Text_Ref=1"}},
        {"Process Alarm", {"Bit(1) 0 0-1", "Prm_Text_Ref=1"}},
        {"Counter mode", {"Unsigned8 0 0-1", "Prm_Text_Ref=2"}},
        {"Counter timebase (ms)", {"Unsigned8 1 1-5", "Prm_Text_Ref=3"}},
        {"Counter high-limit", {"Unsigned16 65535 0-65535"}},
        {"Counter low-limit", {"Unsigned16 0 0-65535"}},
    };
    // Blocks are numbered by their place in the array, from 1 to 7, so a block put in the middle
    // renumbers those after it.
    int n = 0;
    for (const auto& block : blocks) {
        l << QStringLiteral("ExtUserPrmData=%1 \"%2\"").arg(++n).arg(QLatin1String(block.head)) << block.lines
          << QStringLiteral("EndExtUserPrmData") << QString();
    }
    l << QString();
}

void Keywords(QStringList& l)
{
    l << Rule(u'=', 85)
      << QStringLiteral(";==== General DP Keywords ============================================================")
      << Rule(u'=', 85) << QString();
    // In the Ident_Number line toUpper binds to the digits alone, before the joining, so the "0x"
    // in front keeps its small x.
    l << QStringLiteral("GSD_Revision = 5") << QStringLiteral("Vendor_Name = \"Telvor\"")
      << QStringLiteral("Model_Name = \"GVX81\"") << QStringLiteral("Revision = \"1.00\"")
      << QStringLiteral("Ident_Number = 0x") + QStringLiteral("%1")
                                                 .arg(fieldbus_identity::PROFIBUS_Ident_Number, 4, 16, QLatin1Char('0'))
                                                 .toUpper()
      << QStringLiteral("Protocol_Ident = 0") << QStringLiteral("Station_Type = 0") << QStringLiteral("FMS_supp = 0")
      << QStringLiteral("Hardware_Release = \"V1.00\"") << QStringLiteral("Software_Release = \"V1.00\"")
      << QStringLiteral("Redundancy = 0") << QStringLiteral("Repeater_Ctrl_Sig = 2") << QStringLiteral("24V_Pins = 0")
      << QString() << QString();
    l << Rule(u'=', 78)
      << QStringLiteral(";==== Supported baudrates =====================================================")
      << Rule(u'=', 78) << QString();
    const char* rates[] = {"9.6", "19.2", "45.45", "93.75", "187.5", "500", "1.5M", "3M", "6M", "12M"};
    // Runs beside rates: entry i is the response time for rate i, as in MaxTsdr_12M=95 for the
    // last. A rate added to one array needs its partner in the other, and the loop's fixed 10
    // raised.
    const int tsdr[] = {15, 15, 15, 15, 15, 15, 20, 35, 50, 95};
    for (const char* rate : rates)
        l << QStringLiteral("%1_supp = 1").arg(QLatin1String(rate));
    l << QString();
    for (int i = 0; i < 10; ++i)
        l << QStringLiteral("MaxTsdr_%1=%2").arg(QLatin1String(rates[i])).arg(tsdr[i]);
    l << QString() << QString();
}

void SlaveValues(QStringList& l, qint32 sizeIn, qint32 sizeOut, int modules)
{
    l << Rule(u'=', 78)
      << QStringLiteral(";==== Slave specific values ===================================================")
      << Rule(u'=', 78) << QString();
    l << QStringLiteral("OrderNumber=\"GVX81\"") << QStringLiteral("Slave_Family = 9@Telvor@GVX81")
      << QStringLiteral("Implementation_Type = \"VPC3+\"")
      << QStringLiteral("Info_Text=\"Telvor: PROFIBUS Slave / LoRaWAN - Converter\"")
      << QStringLiteral("Bitmap_Device = \"DPV0_1N\"") << QStringLiteral("Bitmap_SF=\"DPV0_1S\"") << QString();
    l << QStringLiteral("Freeze_Mode_supp=1") << QStringLiteral("Sync_Mode_supp=1") << QStringLiteral("Fail_Safe=1")
      << QStringLiteral("Auto_Baud_supp=1") << QStringLiteral("Set_Slave_Add_supp=0") << QString()
      << QStringLiteral("Min_Slave_Intervall=6") << QString();
    // The lengths are crossed on purpose: the master's input length is the gateway's output size.
    // Their sum is taken in 64 bits, so two large sizes cannot overflow it.
    l << QStringLiteral("Modular_Station=1") << QStringLiteral("Max_Module=%1").arg(modules)
      << QStringLiteral("Modul_Offset=1") << QStringLiteral("Max_Input_Len=%1").arg(sizeOut)
      << QStringLiteral("Max_Output_Len=%1").arg(sizeIn)
      << QStringLiteral("Max_Data_Len=%1").arg(qint64(sizeIn) + qint64(sizeOut))
      << QStringLiteral("Max_Diag_Data_Len=15") << QString();
    l << QStringLiteral("WD_Base_1ms_supp = 1") << QStringLiteral("Publisher_supp = 1") << QString();
    l << Rule(u'=', 78)
      << QStringLiteral(";==== User-Prm-Data ===========================================================")
      << Rule(u'=', 78) << QString();
    l << QStringLiteral("Max_User_Prm_Data_Len = 12") << QStringLiteral("Ext_User_Prm_Data_Const(0)= 0x00,0x00,0x00")
      << QString();
    l << Rule(u'=', 78)
      << QStringLiteral(";==== Modulstatus =============================================================")
      << Rule(u'=', 78) << QString();
    for (int slot = 1; slot <= 2; ++slot) {
        // Each slot takes two bits, one area after the other: slot 1 gives 24 - 25 and slot 2
        // gives 26 - 27.
        l << QStringLiteral("Unit_Diag_Area = %1 - %2").arg(22 + 2 * slot).arg(23 + 2 * slot);
        // Starts again for each slot, so the three messages are values 1 to 3 in both areas.
        int n = 0;
        for (const char* value : {"Module error", "Wrong module", "No module"})
            l << QStringLiteral("Value(%1)= \"Slot %2: %3\"").arg(++n).arg(slot).arg(QLatin1String(value));
        l << QStringLiteral("Unit_Diag_Area_End");
    }
    l << QString() << QString();
}

// The modules of one kind, numbered on from `first`.
void Modules(QStringList& l, const char* kind, const char* format, qint32 size, int first)
{
    const int count = ModuleCount(size);
    for (int i = 0; i < count; ++i) {
        const int number = first + i;
        // Every module but the last is full, and the last takes the rest: 150 bytes make 64, 64
        // and 22. An exact multiple such as 128 leaves a full 64 for the last one. With size 0 the
        // loop does not run, so no empty module is written.
        const qint64 bytes = i + 1 < count ? Module_Bytes : size - qint64(Module_Bytes) * (count - 1);
        // The length is written as bytes minus one, so a full module has 0x3F and one of 22 bytes
        // has 0x15. The module's number appears in the port name, in the last byte and on the line
        // below, and the three must agree.
        l << QStringLiteral("Module=\"%1  (PORT%2)    \" %3,0x%4,0x00,0x%5")
                 .arg(QLatin1String(kind))
                 .arg(number)
                 .arg(QLatin1String(format), Hex2(int(bytes - 1)), Hex2(number))
          << QString::number(number) << QStringLiteral("EndModule");
    }
}

} // namespace

// The first ".gsd" in the name, compared character by character in lower
// case: a lower-cased copy of the whole name may be longer than the name
// ("İ" becomes two characters), so positions in it are not the name's.
QString GSD_File_Name(const QString& chosen)
{
    static const QString extension = QStringLiteral(".gsd");
    // Reads four characters from the given place without a range test; the loop below calls it
    // only where that many are left.
    const auto matchesAt = [&chosen](qsizetype at) {
        for (qsizetype k = 0; k < extension.size(); ++k) {
            if (chosen[at + k].toLower() != extension[k])
                return false;
        }
        return true;
    };
    qsizetype at = 0;
    while (at + extension.size() <= chosen.size() && !matchesAt(at))
        ++at;
    // The name stays as it is only when the match found ends it, so "plant.GSD" is kept and
    // "plant" becomes "plant.gsd". Without a match the position has run past the last possible
    // place and the extension is added.
    return at == chosen.size() - extension.size() ? chosen : chosen + extension;
}

bool GSD_Lines(qint32 sizeIn, qint32 sizeOut, QStringList& lines)
{
    const int modulesIn = ModuleCount(sizeOut); // the master's inputs are the gateway's outputs
    const int modules = modulesIn + ModuleCount(sizeIn);
    // Tested before the list is cleared, so a refusal leaves the caller's lines untouched.
    if (modules > Most_Modules)
        return false;
    lines.clear();
    GsdHeader(lines);
    TextLists(lines);
    ParameterBlocks(lines);
    Keywords(lines);
    SlaveValues(lines, sizeIn, sizeOut, modules);
    lines << Rule(u'=', 78)
          << QStringLiteral(";==== Module-Definition-List ==================================================")
          << Rule(u'=', 78) << QString();
    Modules(lines, "DI", "0x42", sizeOut, 1);
    // Output modules carry on from the input ones, so that no number is used twice. With sizeOut
    // 130 and sizeIn 100 the DI modules are 1 to 3 and the DO modules 4 and 5.
    Modules(lines, "DO", "0x82", sizeIn, modulesIn + 1);
    lines << QString() << QString() << QString() << QStringLiteral("SlotDefinition");
    // One slot for each module, both numbered from 1. The single argument replaces every %1, so
    // slot 3 names module 3 as its default and as its one allowed module.
    for (int k = 1; k <= modules; ++k)
        lines << QStringLiteral("Slot(%1) = \"Slot %1\" %1 %1").arg(k);
    lines << QStringLiteral("EndSlotDefinition") << QString() << QString() << QString() << QString();
    return true;
}

bool Write_GSD_File(const QString& FileName, QString& error)
{
    QStringList lines;
    if (!GSD_Lines(GSD_Size_In, GSD_Size_Out, lines)) {
        error = Lang_Texts[Text_Too_Many_Modules];
        return false;
    }
    return Save_Description_Lines(lines, FileName, false, error);
}

// False hands a failure to the caller through the error text. True means there is nothing left to
// report, which covers a cancelled dialog, a refused overwrite and a missing File_ParGen, whose
// message is shown here.
bool Export_GSD_File(QString& error)
{
    if (!FileExists(File_ParGen)) {
        MessageDlg(Lang_Texts[Text_No_ParGen], mtError, mbOK, 0);
        return true;
    }
    TParGen_Sizes sizes;
    if (!Read_ParGen_Sizes(sizes, error))
        return false;
    // Stored before the trial build and kept, because Write_GSD_File at the end reads them again.
    GSD_Size_In = sizes.In;
    GSD_Size_Out = sizes.Out;
    // Sizes no file can carry are refused before the user picks a name.
    QStringList lines;
    if (!GSD_Lines(GSD_Size_In, GSD_Size_Out, lines)) {
        error = Lang_Texts[Text_Too_Many_Modules];
        return false;
    }
    TSaveDialog dialog;
    dialog.SetInitialDir(Path_Project);
    dialog.SetFilter(QStringLiteral("Generic Station Description (*.gsd)|*.gsd"));
    if (!dialog.Execute())
        return true;
    // The extension is completed before the overwrite question, so the question is about the file
    // that will really be written.
    const QString name = GSD_File_Name(dialog.FileName());
    if (FileExists(name) && MessageDlg(Lang_Texts[Text_GSD_Overwrite], mtConfirmation, mbYesNo, 0, mbNo) != mrYes)
        return true;
    return Write_GSD_File(name, error);
}
