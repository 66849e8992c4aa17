// The text of the EDS: header sections, fixed objects, PDO objects and
// manufacturer objects, one key per line, each section followed by an empty
// line and the whole text by one more.

#include "app/tables/fieldbus/canopen/UEds.h"

#include <QDateTime>

#include <initializer_list>

// Entry n - 1 serves receive PDO n, and Data_Objects appends the byte number: PDO 1 gets "b1" to
// "b8", PDO 10 "i1" to "i8". The order is not alphabetical ("h", "j", "k", "i"), so sorting the
// list would rename exported variables. A list shorter than 30 would still compile and leave null
// pointers at its end.
const std::array<const char*, PDO_Per_Direction> RPDO_Var_Names{
    "b",  "c",  "d",  "e",  "f",  "g",  "h",  "j",  "k",  "i",  "aa", "ab", "ac", "ad", "ae",
    "af", "ag", "ah", "ai", "al", "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av"};
// Kept apart from the receive names, with no name in both lists, so that a variable name such as
// "l1" belongs to one PDO only.
const std::array<const char*, PDO_Per_Direction> TPDO_Var_Names{
    "l",  "m",  "n",  "o",  "p",  "q",  "r",  "s",  "t",  "u",  "ca", "cb", "cc", "cd", "ce",
    "cf", "cg", "ch", "ci", "cl", "cm", "cn", "co", "cp", "cq", "cr", "cs", "ct", "cu", "cv"};

namespace {

QString Hex(quint32 value, int digits)
{
    // `digits` is a minimum width: shorter values get leading zeros, longer ones are not cut.
    // Hex(0x1A00, 4) gives "1A00", Hex(3, 2) gives "03".
    return QStringLiteral("%1").arg(value, digits, 16, QChar(u'0')).toUpper();
}

QString Hex0x(quint32 value, int digits)
{
    // The prefix is added after Hex has raised the letters, so its "x" stays small: "0x1A00", not
    // "0X1A00".
    return QStringLiteral("0x") + Hex(value, digits);
}

QString Two(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

// One object section; an empty value leaves its key out.
struct EdsObject {
    QString section{};
    QString SubNumber{};
    QString ParameterName{};
    QString ObjectType{};
    QString DataType{};
    QString AccessType{};
    QString DefaultValue{};
    QString PDOMapping{};
    QString LowLimit{};
    QString HighLimit{};
    bool defaultBeforeAccess = false; // the manufacturer entries' order
};

// Collects the text in memory. Each call appends to `lines`, so the order of the calls is the
// order of the sections in the file.
class EdsText {
public:
    void Section(const QString& name, std::initializer_list<QString> keys)
    {
        lines << QLatin1Char('[') + name + QLatin1Char(']');
        for (const QString& key : keys)
            lines << key;
        lines << QString();
    }
    void Section(const QString& name, const QStringList& keys)
    {
        lines << QLatin1Char('[') + name + QLatin1Char(']') << keys << QString();
    }
    void Object(const EdsObject& o)
    {
        QStringList keys;
        const auto add = [&keys](const char* key, const QString& value) {
            // This is how heads come without DataType or AccessType and how variables come without
            // SubNumber: their builders leave those fields empty. A value of "0" is not empty and
            // is written.
            if (!value.isEmpty())
                keys << QLatin1String(key) + QLatin1Char('=') + value;
        };
        add("SubNumber", o.SubNumber);
        add("ParameterName", o.ParameterName);
        add("ObjectType", o.ObjectType);
        add("DataType", o.DataType);
        add("LowLimit", o.LowLimit);
        add("HighLimit", o.HighLimit);
        // DefaultValue is added at one of two places, before or after AccessType, and the two
        // opposite tests see to it that it is never written twice.
        if (o.defaultBeforeAccess)
            add("DefaultValue", o.DefaultValue);
        add("AccessType", o.AccessType);
        if (!o.defaultBeforeAccess)
            add("DefaultValue", o.DefaultValue);
        add("PDOMapping", o.PDOMapping);
        Section(o.section, keys);
    }
    QStringList lines;
};

// A record or array head: only its sub-entry count, name and type.
EdsObject Head(const QString& section, int subNumber, const QString& name, const QString& type)
{
    // The values fill EdsObject in the order of its members, so moving a member there would
    // silently shift values here and in Var. `subNumber` counts sub-index 0 too: the heartbeat
    // consumer array with two consumers has 3.
    return {section, QString::number(subNumber), name, type};
}

// A variable with the keys the fixed and PDO objects give.
EdsObject Var(const QString& section, const QString& name, const QString& dataType, const QString& access,
              const QString& value, const QString& mapping = QStringLiteral("0"))
{
    // The empty second value is SubNumber, which belongs to heads only.
    return {section, {}, name, QStringLiteral("0x07"), dataType, access, value, mapping};
}

void Header_Sections(EdsText& eds, const QDateTime& time)
{
    // One time stamp serves for creation and modification, so the two always agree in the file.
    const QString timeText = EDS_Time_Text(time.time());
    const QString dateText = EDS_Date_Text(time.date());
    const QString product = QStringLiteral("NMEA_Send_Frames / CANopen - Converter");
    eds.Section(QStringLiteral("FileInfo"),
                {"FileName=NMEA_Send_Frames_CANopen.eds", "FileVersion=1", "FileRevision=0", "EDSVersion=4.0",
                 "Description=" + product, "CreationTime=" + timeText, "CreationDate=" + dateText,
                 "CreatedBy=Telvor", "ModificationTime=" + timeText, "ModificationDate=" + dateText,
                 "ModifiedBy=Telvor"});
    eds.Section(QStringLiteral("DeviceInfo"),
                {"VendorName=Telvor", "VendorNumber=0x00", "ProductName=" + product, "ProductNumber=X70",
                 "RevisionNumber=0x0", "OrderCode=GVX70", "BaudRate_10=1", "BaudRate_20=1", "BaudRate_50=1",
                 "BaudRate_125=1", "BaudRate_250=1", "BaudRate_500=1", "BaudRate_800=0", "BaudRate_1000=1",
                 "DynamicChannelsSupported=0", "GroupMessaging=0", "LSS_Supported=0", "Granularity=0",
                 "SimpleBootUpSlave=1", "SimpleBootUpMaster=0", "NrOfRXPDO=" + QString::number(Num_RX_PDO),
                 "NrOfTXPDO=" + QString::number(Num_TX_PDO)});
    eds.Section(QStringLiteral("Comments"), {"Lines=0"});
    QStringList dummies;
    for (int i = 1; i <= 7; ++i)
        dummies << QStringLiteral("Dummy%1=0").arg(i, 4, 10, QChar(u'0'));
    eds.Section(QStringLiteral("DummyUsage"), dummies);
    eds.Section(QStringLiteral("MandatoryObjects"), {"SupportedObjects=3", "1=0x1000", "2=0x1001", "3=0x1018"});

    // Each PDO brings three objects (communication, mapping, data), and eight fixed ones follow
    // from the list below. Two receive PDOs and one transmit PDO give 6 + 3 + 8 = 17, which must
    // equal the last number `k` reaches.
    QStringList optional{"SupportedObjects=" + QString::number(3 * Num_RX_PDO + 3 * Num_TX_PDO + 8)};
    // Runs on through both loops, because the entries of the section are numbered without a gap:
    // the fixed objects take 1 to 8, the first PDO object 9.
    int k = 0;
    for (const int index : {0x1005, 0x1006, 0x1008, 0x1014, 0x1016, 0x1017, 0x1029, 0x1280})
        optional << QString::number(++k) + QLatin1Char('=') + Hex0x(index, 4);
    // The same bases are used again where the objects are written and must change together with
    // them. With at most 30 PDOs the receive data objects end at 0x701D, below the transmit ones
    // at 0x7050.
    const struct {
        int base;
        qint32 count;
    } groups[] = {{0x1400, Num_RX_PDO}, {0x1600, Num_RX_PDO}, {0x1800, Num_TX_PDO},
                  {0x1A00, Num_TX_PDO}, {0x7000, Num_RX_PDO}, {0x7050, Num_TX_PDO}};
    for (const auto& group : groups) {
        for (int i = 0; i < group.count; ++i)
            optional << QString::number(++k) + QLatin1Char('=') + Hex0x(group.base + i, 4);
    }
    eds.Section(QStringLiteral("OptionalObjects"), optional);

    QStringList manufacturer{"SupportedObjects=" + QString::number(SDO_Index_List.size())};
    // The list counts from 0, the keys of the section from 1.
    for (int i = 0; i < SDO_Index_List.size(); ++i)
        manufacturer << QString::number(i + 1) + QLatin1Char('=') + Hex0x(SDO_Index_List[i].Index, 4);
    eds.Section(QStringLiteral("ManufacturerObjects"), manufacturer);
}

// Writes the three objects named in MandatoryObjects and the eight fixed ones of OptionalObjects,
// in ascending index order. An object added or removed here needs the same change in those lists
// and in the count of 8.
void Fixed_Objects(EdsText& eds)
{
    const QString u8 = QStringLiteral("0x0005");
    const QString u16 = QStringLiteral("0x0006");
    const QString u32 = QStringLiteral("0x0007");
    const QString ro = QStringLiteral("ro");
    const QString rw = QStringLiteral("rw");
    const QString zero32 = QStringLiteral("0x00000000");
    // An empty last value, as in "1018sub1", makes Object leave out the DefaultValue key. In the
    // heads the number is the count of sub-entries with sub0, while the sub0 value is the highest
    // sub-index: 3 and 0x02 for "1016".
    const QList<EdsObject> objects{
        Var("1000", "Device Type", u32, "const", "0x000101A4"),
        Var("1001", "Error Register", u8, ro, "0x00"),
        Var("1005", "COB-ID SYNC", u32, rw, "0x80000080"),
        Var("1006", "Communication Cycle Period", u32, rw, zero32),
        Var("1008", "Manufacturer Device Name", "0x0009", "const", "s1"),
        Var("1014", "COB-ID EMCY", u32, ro, "$NODEID+0x80"),
        Head("1016", 3, "Heartbeat Consumer Entries", "0x08"),
        Var("1016sub0", "Number of Entries", u8, ro, "0x02"),
        Var("1016sub1", "Consumer Heartbeat Time 1", u32, rw, zero32),
        Var("1016sub2", "Consumer Heartbeat Time 2", u32, rw, zero32),
        Var("1017", "Producer Heartbeat Time", u16, rw, "0x000003E8"),
        Head("1018", 5, "Identity Object", "0x09"),
        Var("1018sub0", "number of entries", u8, ro, "0x4"),
        Var("1018sub1", "Vendor Id", u32, ro, {}),
        Var("1018sub2", "Product Code", u32, ro, {}),
        Var("1018sub3", "Revision number", u32, ro, {}),
        Var("1018sub4", "Serial number", u32, ro, {}),
        Head("1029", 2, "Error Behaviour", "0x08"),
        Var("1029sub0", "Number of Entries", u8, ro, "1"),
        Var("1029sub1", "Communication Error", u8, rw, "0x0"),
        Head("1280", 4, "Client SDO Parameter 1", "0x09"),
        Var("1280sub0", "Number of Entries", u8, ro, "0x03"),
        Var("1280sub1", "COB-ID Client -> Server", u32, rw, {}),
        Var("1280sub2", "COB-ID Server -> Client", u32, rw, {}),
        Var("1280sub3", "Node ID of the SDO Server", u8, rw, {}),
    };
    for (const EdsObject& o : objects)
        eds.Object(o);
}

QString Sub(int index, int sub)
{
    // The sub-index is written in decimal, which reads the same as hexadecimal for the values
    // passed here, 0 to 8. Manufacturer_Objects has larger ones and builds its names itself.
    return Hex(index, 4) + QStringLiteral("sub") + QString::number(sub);
}

// The PDOs of one direction: entries from `first`, `count` of them.
struct Direction {
    bool transmit;
    int first;
    qint32 count;
};

// PDO n has the object base + n - 1 and the table entry first + n - 1. Transmit PDO 2 is thus
// object 0x1801 with its COB-ID from PDO_Table[31].
void Communication_Parameters(EdsText& eds, const Direction& d)
{
    const QString u8 = QStringLiteral("0x0005");
    const QString rw = QStringLiteral("rw");
    for (int n = 1; n <= d.count; ++n) {
        const int index = (d.transmit ? 0x1800 : 0x1400) + n - 1;
        const QString name = d.transmit ? QStringLiteral("Transmit PDO Communication Parameter ")
                                        : QStringLiteral("Receive PDO Communication Parameter ");
        eds.Object(Head(Hex(index, 4), 4, name + QString::number(n), "0x09"));
        eds.Object(Var(Sub(index, 0), "Number of Entries", u8, "ro", "0x03"));
        // Padded to the full 32 bits of the data type: 0x181 becomes "0x00000181".
        eds.Object(Var(Sub(index, 1), "COB-ID", "0x0007", rw, Hex0x(quint32(PDO_Table[d.first + n - 1].COB_ID), 8)));
        eds.Object(Var(Sub(index, 2), "Transmission Type", u8, rw, "0xFE"));
        eds.Object(Var(Sub(index, 3), "Inhibit Time", "0x0006", rw, "0x0"));
    }
}

// Maps each byte of a PDO to a sub-entry of its own in the data object, so a PDO of D bytes has D
// mapping entries and, with sub0, a SubNumber of D + 1.
void Mapping_Parameters(EdsText& eds, const Direction& d)
{
    for (int n = 1; n <= d.count; ++n) {
        const int index = (d.transmit ? 0x1A00 : 0x1600) + n - 1;
        // Must give the same index as Data_Objects does for this PDO; otherwise the mapping would
        // point to another object or to none.
        const int data = (d.transmit ? 0x7050 : 0x7000) + n - 1;
        const int D = PDO_Table[d.first + n - 1].Dimension;
        const QString name = d.transmit ? QStringLiteral("Transmit PDO Mapping Parameter ") + QString::number(n)
                                        : QStringLiteral("Receive PDO Mapping Parameter");
        eds.Object(Head(Hex(index, 4), D + 1, name, "0x09"));
        eds.Object(Var(Sub(index, 0), "Number of Entries", "0x0005", "ro", Hex0x(D, 2)));
        // A mapping value joins index, sub-index and length in bits, the last always 8 as every
        // entry is one byte. Byte 3 of receive PDO 1 gives 0x7000, 03 and 08: "0x70000308".
        for (int J = 1; J <= D; ++J)
            eds.Object(Var(Sub(index, J), "Mapping Entry " + QString::number(J), "0x0007", "ro",
                           Hex0x(data, 4) + Hex(J, 2) + QStringLiteral("08")));
    }
}

// Writes the objects the mapping entries refer to: sub0 with the length, then one variable per
// byte. Transmit PDO 1 with 2 bytes becomes "7050" with SubNumber 3 and the variables "l1" and
// "l2".
void Data_Objects(EdsText& eds, const Direction& d)
{
    for (int n = 1; n <= d.count; ++n) {
        const int index = (d.transmit ? 0x7050 : 0x7000) + n - 1;
        const int D = PDO_Table[d.first + n - 1].Dimension;
        // Both name arrays hold 30 entries, so the count of a direction must not exceed
        // PDO_Per_Direction.
        const QString var = QLatin1String(d.transmit ? TPDO_Var_Names[n - 1] : RPDO_Var_Names[n - 1]);
        eds.Object(Head(Hex(index, 4), D + 1, (d.transmit ? "TPDO" : "RPDO") + QString::number(n), "0x08"));
        eds.Object(Var(Sub(index, 0), "Number of Entries", "0x0005", d.transmit ? "rw" : "ro", Hex0x(D, 2)));
        // The closing "1" replaces Var's default "0" for PDOMapping: these bytes are the ones PDOs
        // carry, unlike the other variables.
        for (int J = 1; J <= D; ++J)
            eds.Object(Var(Sub(index, J), var + QString::number(J), "0x0005", d.transmit ? "rwr" : "rww", "0x00",
                           QStringLiteral("1")));
    }
}

// Follows the order of the groups in OptionalObjects, which is also ascending by index: parameters
// of both directions first, data objects last.
void PDO_Objects(EdsText& eds)
{
    const Direction receive{false, 0, Num_RX_PDO};
    // Transmit PDOs start at entry 30 however few receive PDOs there are; the entries between are
    // unused and not written.
    const Direction transmit{true, PDO_Per_Direction, Num_TX_PDO};
    Communication_Parameters(eds, receive);
    Mapping_Parameters(eds, receive);
    Communication_Parameters(eds, transmit);
    Mapping_Parameters(eds, transmit);
    Data_Objects(eds, receive);
    Data_Objects(eds, transmit);
}

EdsObject Application_Variable(const QString& section, const SDO_Sub_Type& entry)
{
    EdsObject o{section, {}, "Application Variable", "0x7"};
    // The byte count sets type, limits and default together, so that their widths agree. Any count
    // other than 1 or 2 is written as a 32-bit value.
    switch (entry.Quantity) {
    case 1:
        o.DataType = "0x0005", o.LowLimit = "0x00", o.HighLimit = "0xFF", o.DefaultValue = "0x00";
        break;
    case 2:
        o.DataType = "0x0006", o.LowLimit = "0x0000", o.HighLimit = "0xFFFF", o.DefaultValue = "0x0000";
        break;
    default:
        o.DataType = "0x0007", o.LowLimit = "0x00000000", o.HighLimit = "0xFFFFFFFF", o.DefaultValue = "0x00000000";
        break;
    }
    o.AccessType = entry.Readonly ? "ro" : "rw";
    o.PDOMapping = "0";
    o.defaultBeforeAccess = true;
    return o;
}

// Relies on the sub-entries being sorted in ascending order, since the first is taken as the
// lowest and the last as the highest.
void Manufacturer_Objects(EdsText& eds)
{
    for (const SDO_Index& record : SDO_Index_List) {
        // first() and last() below need at least one entry.
        if (record.Sub_Indexs.isEmpty())
            continue;
        const QString index = Hex(record.Index, 4);
        const int m = int(record.Sub_Indexs.size());
        // When the table does not use sub-index 0 itself, one is added that gives the highest
        // sub-index. Subs 1, 2 and 5 give SubNumber 4 and a sub0 of "0x05"; subs 0 and 1 give
        // SubNumber 2 and no added entry.
        const bool largest = record.Sub_Indexs.first().Sub != 0;
        eds.Object(Head(index, largest ? m + 1 : m, "App Vars", "0x9"));
        if (largest)
            eds.Object({index + "sub0", {}, "Largest Sub-Index supported", "0x7", "0x0005", "ro",
                        Hex0x(record.Sub_Indexs.last().Sub, 2), "0"});
        // Sub-indexes are hexadecimal without leading zeros here: 10 becomes "subA", 31 "sub1F".
        for (const SDO_Sub_Type& entry : record.Sub_Indexs)
            eds.Object(Application_Variable(index + "sub" + QString::number(entry.Sub, 16).toUpper(), entry));
    }
}

} // namespace

QString EDS_Time_Text(const QTime& time)
{
    // Hours 0 and 12 both leave the remainder 0 and are shown as 12; hour 15 becomes 3. AM or PM
    // is taken from the full hour, as the remainder no longer tells them apart.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return Two(hour) + QLatin1Char(':') + Two(time.minute())
        + (time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString EDS_Date_Text(const QDate& date)
{
    return Two(date.month()) + QLatin1Char('-') + Two(date.day()) + QLatin1Char('-') + QString::number(date.year());
}

// Only reads the global tables, so both must be loaded and the sub-indexes sorted before the call.
// The calls below fix the order of the sections.
QStringList EDS_Lines(const QDateTime& time)
{
    EdsText eds;
    Header_Sections(eds, time);
    Fixed_Objects(eds);
    PDO_Objects(eds);
    Manufacturer_Objects(eds);
    eds.lines << QString();
    return eds.lines;
}
