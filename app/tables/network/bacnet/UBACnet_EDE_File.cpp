/*
 * Turns the stored BACnet server table into an EDE text file. Each export works on its own
 * TEDE_Export: first the device instance and name length are read into it, then the table rows
 * become objects, and last the lines are built and saved. The order matters because every object
 * copies the device instance and cuts its name to that length. Instance numbers come from counters
 * in the same run, so they depend on the order of the rows.
 */
#include "app/tables/network/bacnet/UBACnet_EDE_File.h"

#include "app/shell/UComon.h"
#include "app/shell/config/UParGenValues.h"
#include "app/shell/ULanguage.h"
#include "app/tables/common/TableEditorFrame.h"
#include "app/tables/network/bacnet/UBACnetSlaveSetAccess.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/StringList.h"
#include "platform/core/text/SysUtils.h"
#include "platform/xml/XmlDocument.h"

#include <QDateTime>

namespace {

constexpr int Text_Table_Unreadable = 1561;
constexpr int Text_EDE_Not_Written = 1562;

// Cells of a server table row as the file description gives them, from column 1.
constexpr int Type_Cell = 0;
constexpr int Unit_Cell = 1;
// Column 0 is not among these cells, so each index is one less than the grid column: Mnemonic is
// column 7 there and 6 here.
constexpr int Mnemonic_Cell = 6;

// The description limit that lowers the table to 1000 rows raises the name length from 16 to 32
// characters.
constexpr int Short_Name_Length = 16;
constexpr int Long_Name_Length = 32;

struct ObjectType {
    const char* dataType;
    int number;
};

// The names stand in capitals because BACnet_Object_Type_Code compares them exactly with an
// upper-cased text. Each number also gets an instance counter, so a type added here is counted
// without further change.
constexpr ObjectType Object_Types[] = {
    {"ANALOG INPUT", 0},
    {"ANALOG OUT", 1},
    {"ANALOG VALUE", 2},
    {"BINARY INPUT", 3},
    {"BINARY OUT", 4},
    {"BINARY VALUE", 5},
    {"MULTI STATE INPUT", 13},
    {"MULTI STATE OUTPUT", 14},
    {"MULTI STATE VALUE", 19},
    {"LIFE SAFETY POINT", 21},
    {"LIFE SAFETY ZONE", 22},
    {"ACCUMULATOR", 23},
    {"ACCESS DOOR", 30},
    {"CHARACTERSTRING VALUE", 40},
    {"DATETIME VALUE", 44},
    {"INTEGER VALUE", 45},
    {"LARGE ANALOG VALUE", 46},
    {"POSITIVE INTEGER VALUE", 48},
};

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// A separator or line end inside a field would split the line for every
// reader; it is written as "_". A field that opens with a quote is written
// in quotes, its quotes doubled, as a spreadsheet writes it, so that the
// import reads its quotes back as part of its value.
QString Field(const QString& text)
{
    QString field = text;
    for (QChar& c : field) {
        if (c == u';' || c == u'\r' || c == u'\n')
            c = u'_';
    }
    // Leading blanks are skipped for the test only and stay in the value: a blank followed by "x"
    // in quotes becomes " ""x""".
    if (TrimLeft(field).startsWith(u'"'))
        field = u'"' + field.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return field;
}

QString ObjectLine(const TBACnet_EDE_Obj& o)
{
    QString line;
    // The order has to match the keyname heading in EDE_Lines. A separator follows the last field
    // too, which gives seven per line, as in the header lines.
    for (const QString* field : {&o.Keyname, &o.DevObjInstance, &o.ObjectName, &o.ObjectType, &o.ObjectInstance,
                                 &o.Description, &o.UnitCode})
        line += Field(*field) + u';';
    return line;
}

// Takes the next instance number from the run, so it must be called exactly once per row and in
// row order.
TBACnet_EDE_Obj MakeObject(TEDE_Export& run, const QStringList& cells)
{
    const int type = BACnet_Object_Type_Code(UpperCase(Trim(cells.value(Type_Cell))));
    const QString mnemonic = cells.value(Mnemonic_Cell);
    TBACnet_EDE_Obj o;
    o.DevObjInstance = run.Device_Instance;
    o.ObjectName = mnemonic.left(run.Name_Length);
    o.ObjectType = QString::number(type);
    o.ObjectInstance = QString::number(Next_Object_Instance(run, type));
    // The key holds the whole mnemonic, while the object name is cut. For device 100 and mnemonic
    // "Boiler", the first object of a type gets "100_Boiler_0". The instance has to be set before
    // this line.
    o.Keyname = run.Device_Instance + u'_' + mnemonic + u'_' + o.ObjectInstance;
    o.Description = o.ObjectName;
    o.UnitCode = cells.value(Unit_Cell);
    return o;
}

} // namespace

TEDE_Export::TEDE_Export()
{
    // Starts every known type at 0; Next_Object_Instance counts only types that have an entry
    // here.
    for (const ObjectType& type : Object_Types)
        Instance_Counters.insert(type.number, 0);
}

bool Export_EDE_File(const QString& fileName, QString& error)
{
    return Create_EDE_File(fileName, error);
}

bool Create_EDE_File(const QString& fileName, QString& error)
{
    TEDE_Export run;
    Read_BACnet_Device_ID(run);
    // If the table cannot be read, the write step is skipped and a file already at the target
    // stays untouched.
    return Read_BACnet_Slave_Objects(run, error) && Write_EDE_File(run, fileName, error);
}

void Read_BACnet_Device_ID(TEDE_Export& run)
{
    run.Device_Instance.clear();
    // Set before the early return below, so the length is valid even when the parameters cannot be
    // read; the device instance is then empty.
    run.Name_Length = BACnet_Desc_Chars_Limit() ? Long_Name_Length : Short_Name_Length;
    TParGen_Values parameters;
    if (!FileExists(File_ParGen) || !Read_ParGen_Values(parameters))
        return;
    QString type;
    // Only a stored type of 1 selects the serial device instance; a missing element or a text that
    // is no number selects the other one.
    const bool serial = parameters.Stored_Text(QStringLiteral("BACnet_Type"), type) && StrToIntDef(type, 0) == 1;
    parameters.Stored_Text(serial ? QStringLiteral("BACnet_Ser_DEV_IDE") : QStringLiteral("BACnet_DEV_IDE"),
                           run.Device_Instance);
}

bool Read_BACnet_Slave_Objects(TEDE_Export& run, QString& error)
{
    TableRows sections;
    QString reason;
    if (!Read_Table_File(BACnet_Slave_SetAccess_File(), File_BACnet_Slave_SetAccess, sections, reason)) {
        error = Lang_Texts[Text_Table_Unreadable] + reason;
        return false;
    }
    // Both pages share the run's counters: after two "Analog Value" rows on the read page with
    // instances 0 and 1, the first one on the write page gets 2.
    for (const QList<QStringList>& rows : sections) {
        for (const QStringList& cells : rows)
            run.Objects << MakeObject(run, cells);
    }
    return true;
}

int BACnet_Object_Type_Code(const QString& dataType)
{
    for (const ObjectType& type : Object_Types) {
        if (dataType == QLatin1String(type.dataType))
            return type.number;
    }
    return 0;
}

int Next_Object_Instance(TEDE_Export& run, int objectType)
{
    const auto counter = run.Instance_Counters.find(objectType);
    if (counter == run.Instance_Counters.end())
        return 0;
    // Returns the count before raising it, so the first object of a type has instance 0.
    return (*counter)++;
}

QString EDE_Time_Stamp(const QDateTime& time)
{
    const QTime t = time.time();
    const QDate d = time.date();
    return TwoDigits(t.hour()) + u':' + TwoDigits(t.minute()) + u':' + TwoDigits(t.second()) + u' '
        + TwoDigits(d.day()) + u'/' + TwoDigits(d.month()) + u'/' + QString::number(d.year());
}

QStringList EDE_Lines(const TEDE_Export& run, const QDateTime& time)
{
    // Every header line carries seven separators, the same as an object line, so all lines have
    // equally many columns.
    QStringList lines{
        QStringLiteral("PROJECT_NAME; Telvor--") + Field(Name_Project) + QStringLiteral(";;;;;;"),
        QStringLiteral("VERSION_OF_REFERENCEFILE;1.0;;;;;;"),
        QStringLiteral("TIMESTAMP_OF_LAST_CHANGE;") + EDE_Time_Stamp(time) + QStringLiteral(";;;;;;"),
        QStringLiteral("AUTHOR_OF_LAST_CHANGE;Telvor;;;;;;"),
        QStringLiteral("VERSION_OF_LAYOUT;2;;;;;;"),
        QStringLiteral("# mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;"),
        QStringLiteral("# keyname;device obj.-instance;object-name;object-type;object-instance;description;unit-code;"),
    };
    for (const TBACnet_EDE_Obj& o : run.Objects)
        lines << ObjectLine(o);
    return lines;
}

bool Write_EDE_File(const TEDE_Export& run, const QString& fileName, QString& error)
{
    TStringList file;
    for (const QString& line : EDE_Lines(run, Now()))
        file.Add(line);
    // A failed save is turned into an error text here, so the caller gets false instead of an
    // exception.
    try {
        file.SaveToFile(fileName, TEncoding::ANSI);
    } catch (const Exception& e) {
        error = Lang_Texts[Text_EDE_Not_Written] + e.Message();
        return false;
    }
    return true;
}
