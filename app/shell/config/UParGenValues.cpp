#include "app/shell/config/UParGenValues.h"

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/config/UParGenLoRaTables.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/SysUtils.h"
#include "platform/core/text/TextCharacters.h"
#include "platform/xml/XmlDocument.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

using K = ParGen_Kind;

constexpr int Text_Update_Refused = 2934;
constexpr int Text_Key_Not_Hex = 2935;
constexpr int Text_Longer_Than_Field = 2936;
constexpr int Text_No_Item = 2937;
constexpr int Text_Not_A_Number = 2938;
constexpr int Text_Character_Not_Carried = 2939;
constexpr int Text_Correct_The_File = 2940;
constexpr int Text_Key_Two_Readings = 2942;
constexpr int Text_Key_Decimal_Array = 2944;
constexpr int Text_Key_Not_Taken_Part = 2945;
constexpr int Text_Written_Twice = 1114;
constexpr int Text_Holds_Elements = 1115;
constexpr int Text_Other_Letter_Case = 1119;

constexpr int Text_Primary_DNS = 2925;
constexpr int Text_Secondary_DNS = 2929;
constexpr int Text_RF_Band = 493;
constexpr int Text_Network_Type = 494;
constexpr int Text_DataRate = 495;
constexpr int Text_Transmission_Type = 496;
constexpr int Text_Payload_Size = 497;
constexpr int Text_Activation_Method = 499;
constexpr int Text_SNMP_Agent_IP = 2882;
constexpr int Text_SNMP_Agent_SM = 2886;
constexpr int Text_SNMP_Agent_GAT = 2890;

// A data rate the band does not offer falls back to the band's first; a
// configuration without the file starts at data rate 6.
constexpr int First_DataRate_Without_File = 6;

const QString Band_Element = QStringLiteral("LoRa_RF_Band");
const QString DataRate_Element = QStringLiteral("LoRa_DataRate");
const QString Payload_Element = QStringLiteral("LoRa_Payload_Size");
const QString Activation_Element = QStringLiteral("LoRa_Activation_Method");
const QString Interval_Element = QStringLiteral("LoRa_Transmit_Interval");

void AddAddress(QList<ParGen_Element>& list, const char* prefix, std::initializer_list<const char*> fallbacks)
{
    int i = 1;
    for (const char* fallback : fallbacks)
        list.append({QLatin1String(prefix) + QString::number(i++), K::Byte, QLatin1String(fallback)});
}

QList<ParGen_Element> MakeElements()
{
    QList<ParGen_Element> list = {
        {QStringLiteral("Eth_Conn_Device_Name"), K::Text, QString(), 31},
        {QStringLiteral("Eth_Conn_DHCP_Cable"), K::Check},
        {QStringLiteral("Eth_Conn_DHCP_WiFi"), K::Never_Read},
        {QStringLiteral("Eth_Conn_Enable_DNS"), K::Check},
    };
    AddAddress(list, "Eth_Conn_Primary_DNS", {"8", "8", "8", "8"});
    AddAddress(list, "Eth_Conn_Secondary_DNS", {"8", "8", "4", "4"});
    list += QList<ParGen_Element>{
        {Band_Element, K::Band},
        {QStringLiteral("LoRa_Network_Type"), K::Item},
        {QStringLiteral("LoRa_Adaptive_DataRate"), K::Check},
        {DataRate_Element, K::Data_Rate},
        {QStringLiteral("LoRa_Transmission_Type"), K::Item},
        {Payload_Element, K::Payload},
        {Activation_Element, K::Item},
        {QStringLiteral("LoRa_Device_Address"), K::Hex, QString(), 8},
        {QStringLiteral("LoRa_JoinEUI"), K::Hex, QString(), 16},
        {QStringLiteral("LoRa_Network_Session_Key"), K::Hex, QString(), 32},
        {QStringLiteral("LoRa_Application_Session_Key"), K::Hex, QString(), 32},
        {QStringLiteral("LoRa_Application_Key"), K::Hex, QString(), 32},
        {QStringLiteral("LoRa_FPort"), K::Item},
        {QStringLiteral("LoRa_Frequency_SubBand"), K::Item},
    };
    AddAddress(list, "SNMP_Agent_IP", {"192", "168", "0", "5"});
    AddAddress(list, "SNMP_Agent_SM", {"255", "255", "255", "0"});
    AddAddress(list, "SNMP_Agent_GAT", {"192", "168", "0", "1"});
    list += QList<ParGen_Element>{
        {QStringLiteral("SNMP_Agent_EN_GAT"), K::Check},
        {QStringLiteral("SNMP_Agent_Name_of_Station"), K::Lower_Text, QStringLiteral("devicename1"), 15},
        {QStringLiteral("SNMP_Agent_Contact"), K::Text, QString(), 16},
        {QStringLiteral("SNMP_Agent_Location"), K::Text, QString(), 16},
        {QStringLiteral("SNMP_Agent_VERSION1"), K::Check},
        {QStringLiteral("SNMP_Agent_VERSION2"), K::Check},
        {QStringLiteral("SNMP_Agent_VERSION3"), K::Check},
        {QStringLiteral("SNMP_Agent_VER3_USER"), K::Text, QString(), 19},
        {QStringLiteral("SNMP_Agent_VER3_SECURITY_LEVEL"), K::Item_Or_First},
        {QStringLiteral("SNMP_Agent_VER3_AUTHORITY"), K::Text, QString(), 15},
        {QStringLiteral("SNMP_Agent_VER3_AUTHORITY_MODE"), K::Item_Or_First},
        {QStringLiteral("SNMP_Agent_VER3_PRIVACY"), K::Text, QString(), 15},
        {QStringLiteral("SNMP_Agent_VER3_PRIVACY_MODE"), K::Item_Or_First},
    };
    return list;
}

// The item a stored text names, trimmed and letter case ignored; empty for none.
QString NamedItem(const QStringList& items, const QString& text)
{
    const QString wanted = Trim(text);
    for (const QString& item : items)
        if (item.compare(wanted, Qt::CaseInsensitive) == 0)
            return item;
    return QString();
}

QString ShownOf(const ParGen_Element& element, const QString& stored, const QString& band)
{
    switch (element.kind) {
    case K::Text:
    case K::Byte:
        return platform::ComposedText(stored);
    case K::Lower_Text:
        return platform::LowerCaseKept(platform::ComposedText(stored));
    case K::Hex:
        return LoRa_Hex_Text(stored);
    case K::Check:
        return stored == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    case K::Never_Read:
        return QStringLiteral("0");
    case K::Item:
    case K::Band:
        return NamedItem(ParGen_Items(element.name), stored);
    case K::Data_Rate: {
        // An empty text is the band's first rate; one that names no rate of
        // the band shows none, for the verdict to refuse.
        const QStringList items = ParGen_Items(element.name, band);
        if (Trim(stored).isEmpty())
            return items.value(0);
        const int index = LoRa_DataRate_Index(band, stored);
        return index >= 0 ? items.value(index) : QString();
    }
    case K::Item_Or_First:
        // A security setting that names no item is not the weakest one:
        // it shows no item, and the verdict refuses it.
        return Trim(stored).isEmpty() ? ParGen_Items(element.name).value(0)
                                      : NamedItem(ParGen_Items(element.name), stored);
    case K::Payload:
        break;
    }
    return QString();
}

QString DefaultOf(const ParGen_Element& element, const QString& band, bool fileExists)
{
    switch (element.kind) {
    case K::Text:
    case K::Byte:
    case K::Lower_Text:
    case K::Hex:
        return element.fallback;
    case K::Check:
    case K::Never_Read:
        return QStringLiteral("0");
    case K::Data_Rate: {
        const QStringList items = ParGen_Items(element.name, band);
        return fileExists ? items.value(0) : items.value(First_DataRate_Without_File, items.value(0));
    }
    default:
        return ParGen_Items(element.name).value(0);
    }
}

void SetPayload(TParGen_Values& values)
{
    const int largest = LoRa_Max_Payload(values.Text(Band_Element), values.Text(DataRate_Element));
    values.Shown.insert(Payload_Element, QString::number(largest));
}

// The element's text; false when it is missing or holds elements instead.
bool ReadElement(const platform::XmlElement& root, const QString& name, QString& text)
{
    const platform::XmlElement element = root.Child(name);
    if (element.IsNull() || element.HasElementChildren())
        return false;
    text = element.Text();
    return true;
}

ParGen_Fault Fault(const QString& element, int text, const QString& message)
{
    return {element, text, message};
}

ParGen_Fault Fault(const QString& element, int text)
{
    return Fault(element, text, Lang_Texts[text]);
}

ParGen_Fault AddressFault(const TParGen_Values& v, const char* prefix, int firstText)
{
    for (int i = 0; i < 4; ++i) {
        const QString element = QLatin1String(prefix) + QString::number(i + 1);
        const int value = v.Number(element);
        if (value < 0 || value > 255)
            return Fault(element, firstText + i);
    }
    return {};
}

ParGen_Fault EmptyFault(const TParGen_Values& v, const char* element, int text)
{
    return Trim(v.Text(QLatin1String(element))).isEmpty() ? Fault(QLatin1String(element), text) : ParGen_Fault{};
}

// A data rate that names none of the band's rates: the form shows none, and
// neither the check nor the image takes the band's first rate for it.
ParGen_Fault DataRateFault(const TParGen_Values& v)
{
    // The form's own empty choice is its text 495; a stored text is named.
    const QStringList items = ParGen_Items(DataRate_Element, v.Text(Band_Element));
    QString stored;
    if (items.isEmpty() || !v.Text(DataRate_Element).isEmpty() || !v.Stored_Text(DataRate_Element, stored)
        || Trim(stored).isEmpty())
        return {};
    QStringList shown;
    for (const QString& item : items)
        shown << QStringLiteral("\"") + item.simplified() + QStringLiteral("\"");
    return Fault(DataRate_Element, Text_No_Item, Lang_Format(Text_No_Item, {shown.join(QStringLiteral(", "))}));
}

// The checks of the form's OK, in its order.
ParGen_Fault FormFault(const TParGen_Values& v)
{
    if (v.Checked(QStringLiteral("Eth_Conn_Enable_DNS"))) {
        if (ParGen_Fault f = AddressFault(v, "Eth_Conn_Primary_DNS", Text_Primary_DNS))
            return f;
        if (ParGen_Fault f = AddressFault(v, "Eth_Conn_Secondary_DNS", Text_Secondary_DNS))
            return f;
    }
    for (const auto& [element, text] : {std::pair{"LoRa_RF_Band", Text_RF_Band},
                                        {"LoRa_Network_Type", Text_Network_Type},
                                        {"LoRa_DataRate", Text_DataRate},
                                        {"LoRa_Transmission_Type", Text_Transmission_Type}}) {
        if (DataRate_Element == QLatin1String(element))
            if (ParGen_Fault f = DataRateFault(v))
                return f;
        if (ParGen_Fault f = EmptyFault(v, element, text))
            return f;
    }
    const int largest = LoRa_Max_Payload(v.Text(Band_Element), v.Text(DataRate_Element));
    const int payload = v.Number(Payload_Element);
    if (payload < 1 || payload > largest)
        return Fault(Payload_Element, Text_Payload_Size, Lang_Format(Text_Payload_Size, {largest}));
    if (ParGen_Fault f = EmptyFault(v, "LoRa_Activation_Method", Text_Activation_Method))
        return f;
    if (ParGen_Fault f = AddressFault(v, "SNMP_Agent_IP", Text_SNMP_Agent_IP))
        return f;
    if (ParGen_Fault f = AddressFault(v, "SNMP_Agent_SM", Text_SNMP_Agent_SM))
        return f;
    if (v.Checked(QStringLiteral("SNMP_Agent_EN_GAT")))
        return AddressFault(v, "SNMP_Agent_GAT", Text_SNMP_Agent_GAT);
    return {};
}

bool Over_The_Air(const TParGen_Values& v)
{
    return v.Item_Index(Activation_Element) == 1;
}

// Whether the image takes the element as the values stand: keys of the other
// activation method and the version 3 texts of a level not chosen stay out.
bool Built(const TParGen_Values& v, const QString& element)
{
    if (element == QLatin1String("LoRa_Application_Key"))
        return Over_The_Air(v);
    if (element == QLatin1String("LoRa_Device_Address") || element.endsWith(QLatin1String("Session_Key")))
        return !Over_The_Air(v);
    const bool v3 = v.Checked(QStringLiteral("SNMP_Agent_VERSION3"));
    const int level = v.Item_Index(QStringLiteral("SNMP_Agent_VER3_SECURITY_LEVEL"));
    if (element == QLatin1String("SNMP_Agent_VER3_USER"))
        return v3;
    if (element == QLatin1String("SNMP_Agent_VER3_AUTHORITY"))
        return v3 && level >= 1;
    if (element == QLatin1String("SNMP_Agent_VER3_PRIVACY"))
        return v3 && level == 2;
    return true;
}

bool Outside_UInt32(qint64 value)
{
    return value < 0 || value > 0xFFFFFFFFLL;
}

// A character that shows nothing where it stands: the format characters
// (the soft hyphen, the zero-width spaces and joiners, the word joiner, the
// byte-order mark, the direction marks).
bool Shows_Nothing(char32_t c)
{
    return QChar::category(c) == QChar::Other_Format;
}

// A character one byte of a text field carries as the user sees it: the
// printable ASCII characters and the Latin-1 ones above U+00A0 but the soft
// hyphen, which shows nothing. Any other would reach the gateway as its low
// byte (a control character, or a zero that ends the text).
bool Carried_By_One_Byte(char32_t c)
{
    return ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) && !Shows_Nothing(c);
}

// A character as a refusal names it: a visible one in quotes, one that
// shows nothing by its name, so that the user knows what to take out.
QString Character_As_Named(char32_t c)
{
    switch (c) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return QStringLiteral("the line break");
    case 0x09:
        return QStringLiteral("the tab");
    case 0xAD:
        return QStringLiteral("the soft hyphen");
    case 0x200B:
        return QStringLiteral("the zero-width space");
    case 0x200C:
        return QStringLiteral("the zero-width non-joiner");
    case 0x200D:
        return QStringLiteral("the zero-width joiner");
    case 0x2060:
        return QStringLiteral("the word joiner");
    case 0xFEFF:
        return QStringLiteral("the zero-width no-break space");
    default:
        break;
    }
    if (Shows_Nothing(c))
        return QStringLiteral("the invisible character");
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Other_Control || category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
        return QStringLiteral("the control character");
    return QStringLiteral("\"") + QString::fromUcs4(&c, 1) + QStringLiteral("\"");
}

QString Character_Code(char32_t c)
{
    return QStringLiteral("%1").arg(quint32(c), 4, 16, QLatin1Char('0')).toUpper();
}

ParGen_Fault CharacterFault(const QString& element, const QString& text)
{
    for (const char32_t c : text.toUcs4()) {
        if (Carried_By_One_Byte(c))
            continue;
        return Fault(element, Text_Character_Not_Carried,
                     Lang_Format(Text_Character_Not_Carried, {Character_As_Named(c), Character_Code(c)}));
    }
    return {};
}

bool HexDigits(const QString& text)
{
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

ParGen_Fault ImageFault(const TParGen_Values& v)
{
    for (const ParGen_Element& element : ParGen_Elements()) {
        if (!Built(v, element.name))
            continue;
        const QString shown = v.Text(element.name);
        switch (element.kind) {
        case K::Hex: {
            QString hexadecimal;
            QString decimal;
            if (LoRa_Key_Read(shown, hexadecimal, &decimal) == LoRa_Key_Form::Two_Readings)
                return Fault(element.name, Text_Key_Two_Readings, LoRa_Two_Readings_Text(decimal, hexadecimal));
            if (!HexDigits(shown) || shown.size() > element.limit)
                return Fault(element.name, Text_Key_Not_Hex, LoRa_Key_Refusal(v.Stored.value(element.name, shown), element.limit));
            break;
        }
        case K::Text:
        case K::Lower_Text:
            if (ParGen_Fault f = CharacterFault(element.name, shown))
                return f;
            if (element.limit > 0 && shown.size() > element.limit)
                return Fault(element.name, Text_Longer_Than_Field,
                             Lang_Format(Text_Longer_Than_Field, {element.limit}));
            break;
        case K::Item:
        case K::Item_Or_First:
            if (shown.isEmpty())
                return Fault(element.name, Text_No_Item,
                             Lang_Format(Text_No_Item, {ParGen_Items(element.name).join(QStringLiteral(", "))}));
            break;
        default:
            break;
        }
    }
    if (!v.Transmit_Interval.isNull() && Outside_UInt32(v.Interval(-1)))
        return Fault(Interval_Element, Text_Not_A_Number);
    return {};
}

} // namespace

QString ParGen_Field_Value(const ParGen_Element& element, const QString& text)
{
    switch (element.kind) {
    case K::Text:
    case K::Byte:
    case K::Lower_Text:
    case K::Hex:
        return ShownOf(element, text, QString());
    default:
        return text;
    }
}

const QList<ParGen_Element>& ParGen_Elements()
{
    static const QList<ParGen_Element> elements = MakeElements();
    return elements;
}

QStringList ParGen_Items(const QString& element, const QString& band)
{
    static const QHash<QString, QStringList> lists = {
        {QStringLiteral("LoRa_Network_Type"), {QStringLiteral("Private"), QStringLiteral("Public")}},
        {QStringLiteral("LoRa_Transmission_Type"), {QStringLiteral("Unconfirmed"), QStringLiteral("Confirmed")}},
        {Activation_Element,
         {QStringLiteral("Activation by Personalization [ABP]"), QStringLiteral("Over-the-Air Activation [OTAA]")}},
        {QStringLiteral("LoRa_FPort"), {QStringLiteral("Fixed"), QStringLiteral("Variable")}},
        {QStringLiteral("LoRa_Frequency_SubBand"),
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
          QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")}},
        {QStringLiteral("SNMP_Agent_VER3_SECURITY_LEVEL"),
         {QStringLiteral("NoAuthority NoPrivacy"), QStringLiteral("Authority NoPrivacy"),
          QStringLiteral("Authority Privacy")}},
        {QStringLiteral("SNMP_Agent_VER3_AUTHORITY_MODE"), {QStringLiteral("MD5"), QStringLiteral("SHA")}},
        {QStringLiteral("SNMP_Agent_VER3_PRIVACY_MODE"), {QStringLiteral("DES"), QStringLiteral("AES")}},
    };
    if (element == Band_Element)
        return LoRa_RF_Bands();
    if (element == DataRate_Element)
        return LoRa_DataRate_Items(band);
    return lists.value(element);
}

// Numbers the user typed: blanks in front of them (every blank a person
// writes) mean nothing, as for the numbers of the tables.
int TParGen_Values::Number(const QString& element) const
{
    return StrToIntDef(platform::DropLeadingBlanks(Text(element)), -1);
}

qint64 TParGen_Values::Interval(qint64 def) const
{
    return StrToInt64Def(platform::DropLeadingBlanks(Transmit_Interval), def);
}

bool TParGen_Values::Stored_Text(const QString& element, QString& text) const
{
    const auto found = Stored.constFind(element);
    if (found == Stored.constEnd())
        return false;
    text = *found;
    return true;
}

int TParGen_Values::Item_Index(const QString& element) const
{
    const QString shown = Text(element);
    return shown.isEmpty() ? -1 : int(ParGen_Items(element, Text(Band_Element)).indexOf(shown));
}

TParGen_Values ParGen_Defaults()
{
    TParGen_Values values;
    for (const ParGen_Element& element : ParGen_Elements())
        values.Shown.insert(element.name, DefaultOf(element, values.Text(Band_Element), false));
    SetPayload(values);
    return values;
}

TParGen_Values ParGen_Values_Of(const platform::XmlElement& root)
{
    TParGen_Values values;
    values.Exists = true;
    for (const ParGen_Element& element : ParGen_Elements()) {
        const QString band = values.Text(Band_Element);
        QString stored;
        values.Shown.insert(element.name, ReadElement(root, element.name, stored) ? ShownOf(element, stored, band)
                                                                                  : DefaultOf(element, band, true));
    }
    SetPayload(values);
    for (const platform::XmlElement& element : root.Children())
        if (!element.HasElementChildren() && !values.Stored.contains(element.Name()))
            values.Stored.insert(element.Name(), element.Text());
    QString interval;
    if (ReadElement(root, Interval_Element, interval))
        values.Transmit_Interval = interval.isNull() ? QStringLiteral("") : interval;
    return values;
}

namespace {

// The element of the form (or the transmit interval) a name written in
// another letter case or with a prefix ("x:") stands for; empty for the
// element itself and for any other name.
QString ElementMeantBy(const QString& name)
{
    const auto meant = [&](const QString& element) { return platform::NearXmlName(name, element); };
    if (meant(Interval_Element))
        return Interval_Element;
    for (const ParGen_Element& element : ParGen_Elements())
        if (meant(element.name))
            return element.name;
    return QString();
}

} // namespace

bool Read_ParGen_Values(TParGen_Values& values, QString* error)
{
    if (!FileExists(File_ParGen)) {
        values = ParGen_Defaults();
        return true;
    }
    platform::XmlDocument document;
    if (!Load_ParGen(document, error)) {
        values = ParGen_Defaults();
        return false;
    }
    // An element the form or the image reads written twice: the form would
    // show the first and OK would drop the second, and which one the user meant cannot be told.
    // So is an element of the form that holds elements instead of its value:
    // read as missing, a security setting would become the weakest one.
    // An element of the form written in another letter case, or with a
    // prefix, is not the form's: read as missing, a key would be built empty.
    const platform::XmlElement root = document.Root();
    QSet<QString> met;
    for (const platform::XmlElement& element : root.Children()) {
        // An element no reader of this variant reads (a note) may stand
        // twice: OK keeps both as they stand.
        const bool read = ParGen_Shown_Element(element.Name()) || element.Name() == Interval_Element;
        const bool twice = read && met.contains(element.Name());
        met.insert(element.Name());
        const bool nested = element.HasElementChildren() && read;
        const QString meant = ElementMeantBy(element.Name());
        if (!twice && !nested && meant.isEmpty())
            continue;
        const QString reason = twice    ? Lang_Format(Text_Written_Twice, {element.Name()})
                               : nested ? Lang_Format(Text_Holds_Elements, {element.Name()})
                                        : Lang_Format(Text_Other_Letter_Case, {element.Name(), meant});
        if (error)
            *error = QDir::toNativeSeparators(File_ParGen) + QStringLiteral(": ") + reason;
        values = ParGen_Defaults();
        return false;
    }
    values = ParGen_Values_Of(root);
    return true;
}

ParGen_Fault ParGen_First_Fault(const TParGen_Values& values)
{
    if (ParGen_Fault fault = FormFault(values))
        return fault;
    return ImageFault(values);
}

bool ParGen_Shown_Element(const QString& element)
{
    for (const ParGen_Element& shown : ParGen_Elements())
        if (shown.name == element)
            return true;
    return false;
}

QString ParGen_Fault_Report(const ParGen_Fault& fault)
{
    const int head = ParGen_Shown_Element(fault.element) ? Text_Update_Refused : Text_Correct_The_File;
    return Lang_Texts[head] + QDir::toNativeSeparators(File_ParGen) + QStringLiteral(", \"")
        + fault.element + QStringLiteral("\": ") + fault.message + QStringLiteral(" [") + QString::number(fault.text)
        + QStringLiteral("]");
}

namespace {

bool IsHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

// The decimal reading of bytes written as two decimal digits each, as C
// reads them: two hexadecimal digits per byte.
QString DecimalReading(const QString& hexReading)
{
    QString decimal;
    for (qsizetype i = 0; i + 1 < hexReading.size(); i += 2)
        decimal += QStringLiteral("%1").arg(hexReading.mid(i, 2).toInt(), 2, 16, QLatin1Char('0')).toUpper();
    return decimal;
}

// One byte of a C array, upper case and trimmed: "0X" and one or two digits,
// or the digits alone; "0X" without digits is a byte still being written.
// An item without "0X" is a decimal number to C: `decimal` takes the byte as
// C reads it, and `lettered` tells whether such an item has a letter, which
// makes the array a dump of hexadecimal bytes.
LoRa_Key_Form ArrayByte(QString item, QString& digits, QString& decimal, bool& lettered)
{
    const bool prefixed = item.startsWith(QLatin1String("0X"));
    if (prefixed)
        item.remove(0, 2);
    if (item.isEmpty())
        return prefixed ? LoRa_Key_Form::Partial : LoRa_Key_Form::None;
    if (item.size() > 2 || !IsHexDigit(item[0]) || (item.size() == 2 && !IsHexDigit(item[1])))
        return LoRa_Key_Form::None;
    const bool letter = std::any_of(item.cbegin(), item.cend(), [](QChar c) { return c >= u'A'; });
    lettered = lettered || (!prefixed && letter);
    const QString byte = item.size() == 1 ? QStringLiteral("0") + item : item;
    digits += byte;
    decimal += prefixed || letter ? byte : DecimalReading(byte);
    return LoRa_Key_Form::Key;
}

// A C declaration in front of an array's braces, as the array stands in
// source: "static const uint8_t name[16] =" (upper case here), words and a
// name with its brackets, then "=".
bool C_Declaration(QString text)
{
    for (QChar& c : text)
        if (platform::IsBlankOrLineBreak(c))
            c = u' ';
    static const QRegularExpression declaration(
        QStringLiteral("^ *(?:[A-Z_][A-Z0-9_]* +)*[A-Z_][A-Z0-9_]* *\\[ *[0-9]* *\\] *= *$"));
    return declaration.match(text).hasMatch();
}

LoRa_Key_Form ReadArray(QString text, QString& digits, QString* decimal)
{
    text = platform::TrimBlanksAndLineBreaks(text);
    // A statement copied whole ends with ";" after its braces.
    if (text.endsWith(u';')) {
        text = platform::TrimBlanksAndLineBreaks(text.chopped(1));
        if (!text.endsWith(u'}'))
            return LoRa_Key_Form::None;
    }
    const qsizetype brace = text.indexOf(u'{');
    if (brace > 0) {
        if (!C_Declaration(text.left(brace)))
            return LoRa_Key_Form::None;
        text.remove(0, brace);
    }
    const bool open = text.startsWith(u'{');
    if (open)
        text.remove(0, 1);
    const bool closed = text.endsWith(u'}');
    if (closed)
        text.chop(1);
    if (closed && !open)
        return LoRa_Key_Form::None;
    if (text.contains(u'{') || text.contains(u'}'))
        return LoRa_Key_Form::None;
    const QStringList items = text.split(u',');
    LoRa_Key_Form form = open && !closed ? LoRa_Key_Form::Partial : LoRa_Key_Form::Key;
    bool lettered = false;
    QString asDecimal;
    for (int i = 0; i < items.size(); ++i) {
        const QString item = platform::TrimBlanksAndLineBreaks(items[i]);
        const bool last = i + 1 == items.size();
        // A comma may end the array, as C allows; an empty array is no key.
        if (item.isEmpty() && last && i > 0)
            break;
        if (item.isEmpty() && last && open)
            return closed ? LoRa_Key_Form::None : LoRa_Key_Form::Partial;
        const LoRa_Key_Form byte = ArrayByte(item, digits, asDecimal, lettered);
        if (byte == LoRa_Key_Form::None || (byte == LoRa_Key_Form::Partial && !last))
            return LoRa_Key_Form::None;
        if (byte == LoRa_Key_Form::Partial)
            form = LoRa_Key_Form::Partial;
    }
    // Items without "0x" or a letter are decimal numbers to C and
    // hexadecimal digits to a key sheet, beside items with "0x" too
    // ("{ 0x10, 20 }"): which bytes are meant cannot be told unless both
    // readings give the same ones. An item with a letter and no "0x" says
    // the array is a dump of hexadecimal bytes.
    if (form == LoRa_Key_Form::Key && !lettered) {
        if (asDecimal != digits) {
            if (decimal)
                *decimal = asDecimal;
            return LoRa_Key_Form::Two_Readings;
        }
    }
    return form;
}

// Bytes written apart ("26:01:1B:DA", "26 01 1B DA", "2B7E1516-28AED2A6",
// "0x26 0x01 0x1B 0xDA", as tools print them) stand in groups of whole bytes,
// each group with or without a "0x" in front. A group of an odd number of digits leaves
// open which byte lacks its leading zero ("26:1:1B:DA" is neither 2611BDA nor
// 26011BDA), so it is no key; only the last group may still be being typed.
// Blanks between groups, any run of them, are one separator, with at most one
// ":" or "-" among them: a second one, or one in front of the first group,
// leaves a group empty ("26::1B:DA"), a byte left out without saying which,
// so that is no key either. One after the last group leaves none empty.
LoRa_Key_Form ReadGroups(const QString& upper, QString& digits)
{
    QStringList groups;
    QString group;
    bool marked = false; // a ":" or "-" since the last group
    for (const QChar c : upper + QLatin1Char(' ')) {
        if (!LoRa_Key_Separator(c)) {
            group += c;
            continue;
        }
        if (!group.isEmpty()) {
            groups << group;
            marked = false;
        }
        group.clear();
        if (c == u':' || c == u'-') {
            if (marked || groups.isEmpty())
                return LoRa_Key_Form::None;
            marked = true;
        }
    }
    for (QString& each : groups) {
        if (each.startsWith(QLatin1String("0X")))
            each.remove(0, 2);
        if (!std::all_of(each.cbegin(), each.cend(), IsHexDigit))
            return LoRa_Key_Form::None;
    }
    LoRa_Key_Form form = LoRa_Key_Form::Key;
    for (int i = 0; groups.size() > 1 && i < groups.size(); ++i)
        if (groups[i].size() % 2 != 0) {
            if (i + 1 < groups.size())
                return LoRa_Key_Form::None;
            form = LoRa_Key_Form::Partial;
        }
    digits = groups.join(QString());
    return form;
}

// The first group of hexadecimal digits of an odd count in a key written in
// more than one group: a byte split across two groups, which no reading
// takes.
QString OddKeyGroup(const QString& text)
{
    QStringList groups;
    QString group;
    for (const QChar c : text + QLatin1Char(' ')) {
        if (!LoRa_Key_Separator(c)) {
            group += c;
            continue;
        }
        if (!group.isEmpty())
            groups << group;
        group.clear();
    }
    if (groups.size() < 2)
        return QString();
    for (const QString& each : groups) {
        const QString digits = each.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? each.mid(2) : each;
        if (digits.size() % 2 != 0 && std::all_of(digits.cbegin(), digits.cend(), IsHexDigit))
            return each;
    }
    return QString();
}

} // namespace

bool LoRa_Key_Separator(QChar c)
{
    return platform::IsBlankOrLineBreak(c) || c == u':' || c == u'-';
}

bool LoRa_Key_Closes_Odd_Group(const QString& text, qsizetype at)
{
    if (at < 0 || at >= text.size() || !LoRa_Key_Separator(text[at]))
        return false;
    qsizetype start = at;
    while (start > 0 && !LoRa_Key_Separator(text[start - 1]))
        --start;
    QString group = text.mid(start, at - start).toUpper();
    if (group.startsWith(QLatin1String("0X")))
        group.remove(0, 2);
    // an item of a C array is no group
    return group.size() % 2 != 0 && std::all_of(group.cbegin(), group.cend(), IsHexDigit);
}

LoRa_Key_Form LoRa_Key_Read(const QString& text, QString& digits, QString* decimal)
{
    digits.clear();
    const QString upper = platform::TrimBlanksAndLineBreaks(text.toUpper());
    if (upper.contains(u'{') || upper.contains(u',') || upper.endsWith(u';'))
        return ReadArray(upper, digits, decimal);
    return ReadGroups(upper, digits);
}

QString LoRa_Hex_Text(const QString& text)
{
    QString digits;
    const LoRa_Key_Form form = LoRa_Key_Read(text, digits);
    if (form == LoRa_Key_Form::Key)
        return digits;
    // An array of two readings stays as written, for the verdict to name both.
    if (form == LoRa_Key_Form::Two_Readings)
        return platform::TrimBlanksAndLineBreaks(text.toUpper());
    // No key: the separators people write still go, the rest stays for the
    // verdict to name. Digits in groups that split no byte whole keep their
    // separators, so the verdict refuses them instead of reading a shorter key.
    QString shown = text.toUpper();
    shown.removeIf(platform::IsBlankOrLineBreak);
    if (shown.startsWith(QLatin1String("0X")))
        shown.remove(0, 2);
    shown.removeIf([](QChar c) { return c == u':' || c == u'-'; });
    if (std::all_of(shown.cbegin(), shown.cend(), IsHexDigit))
        return platform::TrimBlanksAndLineBreaks(text.toUpper());
    return shown;
}

namespace {

// The bytes of an array of decimal numbers as C reads them ("{ 200, 1 }"
// gives C801); empty when any item is no decimal number of a byte (one
// written with a leading zero is octal to C).
QString DecimalArrayBytes(const QString& text)
{
    QString inner = text;
    inner.remove(QRegularExpression(QStringLiteral("^[^{]*\\{|\\}\\s*;?\\s*$")));
    QStringList items = inner.split(u',');
    if (items.size() > 1 && platform::TrimBlanksAndLineBreaks(items.last()).isEmpty())
        items.removeLast();
    static const QRegularExpression number(QStringLiteral("^(?:0|[1-9][0-9]{0,2})$"));
    QString bytes;
    for (const QString& each : items) {
        const QString item = platform::TrimBlanksAndLineBreaks(each);
        if (!number.match(item).hasMatch() || item.toInt() > 255)
            return QString();
        bytes += QStringLiteral("%1").arg(item.toInt(), 2, 16, QLatin1Char('0')).toUpper();
    }
    return bytes;
}

} // namespace

QString LoRa_Key_Refusal(const QString& text, int limit)
{
    static const QRegularExpression comment(QStringLiteral("/\\*.*?\\*/|//[^\\n]*"),
                                            QRegularExpression::DotMatchesEverythingOption);
    if (const QRegularExpressionMatch m = comment.match(text); m.hasMatch())
        return Lang_Format(Text_Key_Not_Taken_Part, {QStringLiteral("the comment \"") + m.captured() + u'"'});
    static const QRegularExpression suffix(QStringLiteral("\\b(?:0[xX][0-9A-Fa-f]+|[0-9]+)([uUlL]+)\\b"));
    if (const QRegularExpressionMatch m = suffix.match(text); m.hasMatch())
        return Lang_Format(Text_Key_Not_Taken_Part, {QStringLiteral("the suffix \"") + m.captured(1) + u'"'});
    if (text.contains(u',') || text.contains(u'{'))
        if (const QString bytes = DecimalArrayBytes(text); !bytes.isEmpty())
            return Lang_Format(Text_Key_Decimal_Array, {bytes});
    // a character that shows nothing, copied with the key from a document
    for (const char32_t c : text.toUcs4())
        if (Shows_Nothing(c))
            return Lang_Format(Text_Key_Not_Taken_Part, {Character_As_Named(c) + QStringLiteral(" (U+") + Character_Code(c)
                                                          + QStringLiteral(")")});
    if (const QString odd = OddKeyGroup(text); !odd.isEmpty())
        return Lang_Format(Text_Key_Not_Taken_Part,
                           {QStringLiteral("the group \"") + odd + QStringLiteral("\" of an odd number of digits")});
    return Lang_Format(Text_Key_Not_Hex, {limit});
}

QString LoRa_Two_Readings_Text(const QString& decimal, const QString& hexadecimal)
{
    return Lang_Format(Text_Key_Two_Readings, {decimal, hexadecimal});
}

QString ParGen_Unseen_Character(const QString& text)
{
    for (const char32_t c : text.toUcs4()) {
        // every control character (the tab, the line breaks, the vertical
        // tab, the form feed and the next line among them) and the line and
        // paragraph separators
        const QChar::Category category = QChar::category(c);
        const bool control = category == QChar::Other_Control || category == QChar::Separator_Line
                             || category == QChar::Separator_Paragraph;
        if (control || Shows_Nothing(c))
            return Character_As_Named(c) + QStringLiteral(" (U+") + Character_Code(c) + QStringLiteral(")");
    }
    return QString();
}
