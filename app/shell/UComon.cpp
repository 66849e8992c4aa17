/*
 * Turns typed or stored texts into checked values and codes, and codes back into texts, for IP,
 * KNX, SNMP, object identifiers, decimal numbers and OPC UA. The IP and KNX checks cut a text at
 * its separators, read each piece as a whole number and test its range; an unreadable piece
 * becomes a number outside the range and so fails the same test. Results do not share one
 * convention: the two IP splitters return true for success, IP_Address_To_Bytes returns true for
 * an error, and the KNX and identifier checks return 0 for valid. The OPC UA choices mostly use
 * tables in which the position is the code.
 */
#include "app/shell/UComon.h"

#include "platform/core/text/TextCharacters.h"

#include "platform/xml/XmlDocument.h"

#include "platform/core/text/CodePages.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"
#include "platform/core/text/SysUtils.h"


#include <cfloat>
#include <cmath>
#include <iterator>

namespace {

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

// Splits at the first `separator`: `head` gets the text before it, `rest`
// the text after it; false (nothing changed) when there is none.
bool splitAt(const QString& text, QChar separator, QString& head, QString& rest)
{
    const int p = text.indexOf(separator);
    if (p < 0)
        return false;
    // Callers pass one string as both `text` and `rest`, so `head` has to be taken first, while
    // `text` is still whole.
    head = text.left(p);
    rest = text.mid(p + 1);
    return true;
}

// An address part as the one reader of a number a person wrote reads it
// (blanks at both ends taken), `def` when it is not a whole number.
int partValue(const QString& part, int def = -1)
{
    // The default of -1 lies below every range tested in this file, so callers need no separate
    // flag for an unreadable part.
    int value = 0;
    return platform::TryStrToShownInt(part, FormatSettings(), value) ? value : def;
}

} // namespace

// ---------------------------------------------------------------------------
// IPv4 addresses

bool Load_ParGen(platform::XmlDocument& document, QString* error)
{
    return document.LoadFileWithRoot(File_ParGen, QStringLiteral("Par_Gen"), error);
}

bool Split_IP_Address(const QString& text, QString& A, QString& B, QString& C, QString& D)
{
    // The parts are written as they are found, so a false result can leave some changed: "10.0"
    // sets A to "10" and then fails for want of a second dot.
    QString rest = Trim(text);
    QString head;
    QString* const parts[] = {&A, &B, &C};
    for (QString* part : parts) {
        if (!splitAt(rest, QLatin1Char('.'), head, rest))
            return false;
        *part = Trim(head);
        rest = Trim(rest);
    }
    // D takes everything after the third dot; any further dot ends up in it and is left to the
    // number check below.
    D = rest;
    // Here an unreadable part counts as 1000, which is above 255 and fails like a number that is
    // too large.
    for (const QString* part : {&A, &B, &C, &D})
        if (!inRange(partValue(*part, 1000), 0, 255))
            return false;
    return true;
}

bool IP_Address_To_Bytes(const QString& text, quint8& B1, quint8& B2, quint8& B3, quint8& B4)
{
    // Empty text is an error that leaves the four bytes as the caller had them, while a bad part
    // in other text sets its byte to 0.
    if (text.isEmpty())
        return true;
    bool error = false;
    QString rest = text;
    quint8* const bytes[] = {&B1, &B2, &B3, &B4};
    // A bad part does not stop the loop, so the other bytes are still read: "10.x.0.1" gives 10,
    // 0, 0, 1 and returns true.
    for (int i = 0; i < 4; ++i) {
        const int dot = rest.indexOf(QLatin1Char('.'));
        // Without a further dot a middle part is empty, so it counts as an
        // error and the remaining text is read once more for the next byte.
        const QString part = i == 3 ? rest : rest.left(dot < 0 ? 0 : dot);
        const int value = partValue(part);
        if (inRange(value, 0, 255)) {
            *bytes[i] = static_cast<quint8>(value);
        } else {
            *bytes[i] = 0;
            error = true;
        }
        // Without a dot the text stays for the next round: "10.5" gives 10, 0, 0, 5, with the two
        // middle bytes marked as errors.
        if (dot >= 0)
            rest = rest.mid(dot + 1);
    }
    return error;
}

bool Split_IP_Address_Port(const QString& text, quint8& A, quint8& B, quint8& C, quint8& D,
                           quint16& Port)
{
    A = B = C = D = 0;
    Port = 0;
    if (text.isEmpty())
        return false;
    QString rest = text;
    QString head;
    // The numbers wait here until all five have passed, which keeps the outputs at the 0 set above
    // on every early return.
    int values[4];
    for (int i = 0; i < 3; ++i) {
        if (!splitAt(rest, QLatin1Char('.'), head, rest))
            return false;
        values[i] = partValue(head);
    }
    if (!splitAt(rest, QLatin1Char(':'), head, rest))
        return false;
    values[3] = partValue(head);
    const int port = partValue(rest);
    for (int value : values)
        if (!inRange(value, 0, 255))
            return false;
    if (!inRange(port, 0, 65535))
        return false;
    A = static_cast<quint8>(values[0]);
    B = static_cast<quint8>(values[1]);
    C = static_cast<quint8>(values[2]);
    D = static_cast<quint8>(values[3]);
    Port = static_cast<quint16>(port);
    return true;
}

// ---------------------------------------------------------------------------
// KNX addresses

namespace {

int knxWholeAddress(const QString& text)
{
    // An address written as one number fills 16 bits. Zero is refused here, also for an individual
    // address whose all-zero form is allowed.
    return inRange(partValue(text), 1, 65535) ? 0 : 1;
}

int knxGroupAddress(const QString& text)
{
    QString main;
    QString rest;
    if (!splitAt(text, QLatin1Char('/'), main, rest))
        return knxWholeAddress(text);
    const int mainValue = partValue(main);
    QString middle;
    QString sub;
    // With one slash the second number spans middle and sub together, 8 x 256 = 2048 values: 1/2/3
    // and 1/515 name the same address, since 2 x 256 + 3 = 515.
    if (!splitAt(rest, QLatin1Char('/'), middle, sub)) {
        const int subValue = partValue(rest);
        const bool valid = inRange(mainValue, 0, 31) && inRange(subValue, 0, 2047)
                           && (mainValue != 0 || subValue != 0);
        return valid ? 0 : 1;
    }
    // `sub` holds all text after the second slash, so a slash in it means a fourth part, as in
    // "1/2/3/4".
    if (sub.contains(QLatin1Char('/')))
        return 1;
    const int middleValue = partValue(middle);
    const int subValue = partValue(sub);
    // Each part may be 0, but not all three at once: 0/0/1 is valid and 0/0/0 is not.
    const bool valid = inRange(mainValue, 0, 31) && inRange(middleValue, 0, 7)
                       && inRange(subValue, 0, 255)
                       && (mainValue != 0 || middleValue != 0 || subValue != 0);
    return valid ? 0 : 1;
}

int knxIndividualAddress(const QString& text, bool allZeroAllowed)
{
    QString area;
    QString rest;
    if (!splitAt(text, QLatin1Char('.'), area, rest))
        return knxWholeAddress(text);
    const int areaValue = partValue(area);
    QString line;
    QString device;
    if (!splitAt(rest, QLatin1Char('.'), line, device)) {
        // area.line: the two parts have the ranges of the three-part form.
        const int lineValue = partValue(rest);
        const bool valid = inRange(areaValue, 0, 15) && inRange(lineValue, 0, 15)
                           && (allZeroAllowed || areaValue != 0 || lineValue != 0);
        return valid ? 0 : 1;
    }
    if (device.contains(QLatin1Char('.')))
        return 1;
    const int lineValue = partValue(line);
    const int deviceValue = partValue(device);
    // 0.0.0 passes only when the caller allows it; 0.0.1 passes either way.
    const bool valid = inRange(areaValue, 0, 15) && inRange(lineValue, 0, 15)
                       && inRange(deviceValue, 0, 255)
                       && (allZeroAllowed || areaValue != 0 || lineValue != 0 || deviceValue != 0);
    return valid ? 0 : 1;
}

} // namespace

int Check_KNX_Address(const QString& text, bool G, bool Z)
{
    // The separator of the other kind is refused first, so "1.1.5" is never read as a group
    // address. A plain number such as "300" has neither separator and is valid as both kinds.
    if (G)
        return text.contains(QLatin1Char('.')) ? 1 : knxGroupAddress(text);
    return text.contains(QLatin1Char('/')) ? 1 : knxIndividualAddress(text, Z);
}

bool Is_Group_Address(const QString& text)
{
    // This only tells the two notations apart and checks no range: a plain number and an empty
    // text also count as group addresses.
    return !text.contains(QLatin1Char('.'));
}

// ---------------------------------------------------------------------------
// SNMP security texts

int SNMP_Security_Level_Code(const QString& text)
{
    // Case and outer blanks do not matter, but the inner words must match exactly; any other text,
    // also an empty one, gives 0.
    const QString key = UpperCase(Trim(text));
    if (key == QLatin1String("AUTHORITY NOPRIVACY"))
        return 1;
    if (key == QLatin1String("AUTHORITY PRIVACY"))
        return 2;
    return 0;
}

int SNMP_Auth_Mode_Code(const QString& text)
{
    return UpperCase(Trim(text)) == QLatin1String("SHA") ? 1 : 0;
}

int SNMP_Priv_Mode_Code(const QString& text)
{
    return UpperCase(Trim(text)) == QLatin1String("AES") ? 1 : 0;
}

int SNMP_Security_Flags(const QString& text)
{
    // These spellings differ from those of SNMP_Security_Level_Code, so the two are not
    // interchangeable. An empty text gives -1, which keeps "nothing chosen" apart from the 0 for
    // an unknown text.
    const QString key = Trim(UpperCase(text));
    if (key == QLatin1String("AUTH NOPRIV"))
        return 1;
    if (key == QLatin1String("AUTH PRIV"))
        return 3;
    if (key.isEmpty())
        return -1;
    return 0;
}

// ---------------------------------------------------------------------------
// Object identifiers

int Check_OID_String(const QString& text)
{
    // The first failing test decides the code, so the order matters: ".a" returns 2 for its letter
    // and not 3 for its leading dot.
    if (text.size() > 128)
        return 1;
    // An empty identifier names nothing: it is refused like a text without
    // digits.
    if (text.isEmpty())
        return 2;
    for (QChar c : text)
        if (c != QLatin1Char('.') && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return 2;
    if (text.startsWith(QLatin1Char('.')))
        return 3;
    if (text.endsWith(QLatin1Char('.')))
        return 4;
    if (text.contains(QLatin1String("..")))
        return 5;
    // The dot tests above have ruled out empty components, so each one here has at least one
    // digit.
    for (const QString& component : text.split(QLatin1Char('.'))) {
        quint64 value = 0;
        for (QChar c : component) {
            value = value * 10 + static_cast<quint64>(c.unicode() - '0');
            // Testing after each digit keeps the 64-bit value from overflowing however long the
            // component is; "1.4294967296" stops here with 6.
            if (value > 4294967295ULL)
                return 6;
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Decimal numbers

QChar Get_Decimal_Separator()
{
    return platform::NumberDecimalSeparator();
}

namespace {

// A decimal number in the user's format, as the one reader of numbers reads
// a number a person wrote (every script's digits, blanks at either end, the
// minus set, "(2.5)" as its negative), finite.
bool userNumber(const QString& text, double& value)
{
    return platform::TryStrToShownFloat(text, FormatSettings(), value) && std::isfinite(value);
}

} // namespace

bool Str_To_Float_Sep(const QString& text, QChar separator, float& V)
{
    // Both marks become the given one, so with "," the text "2.5" is read as "2,5". userNumber
    // still reads by the user's format, so the separator passed has to suit that format.
    QString s = text;
    if (separator == QLatin1Char('.'))
        s.replace(QLatin1Char(','), QLatin1Char('.'));
    else
        s.replace(QLatin1Char('.'), QLatin1Char(','));
    double value = 0;
    // The range is tested before the cast, because converting a double beyond the float range is
    // undefined; 1e39 fails here.
    if (!userNumber(s, value) || std::fabs(value) > FLT_MAX) {
        V = 1;
        return false;
    }
    V = static_cast<float>(value);
    return true;
}

// ---------------------------------------------------------------------------
// OPC UA texts and codes

namespace {

QString textOf(const char* const* texts, int count, int code, const QString& def)
{
    // Both ends are tested before indexing, so a negative or too large code gives `def` and never
    // reads outside the table.
    return code >= 0 && code < count ? QString::fromLatin1(texts[code]) : def;
}

int codeOf(const char* const* texts, int count, const QString& text, int def)
{
    // The match is exact, including case, unlike OPC_UA_Node_Type_Code, which ignores case.
    for (int i = 0; i < count; ++i)
        if (text == QLatin1String(texts[i]))
            return i;
    return def;
}

// The position is the code, so entries must keep their order; inserting one would shift every code
// after it.
const char* const kDataTypes[] = {"Boolean", "Int8",   "UInt8",  "Int16",    "UInt16",
                                  "Int32",   "UInt32", "Int64",  "UInt64",   "Float",
                                  "Double",  "String", "DateTime", "Guid", "ByteString"};
// The last choice of this and the next two tables is not listed: it is the fallback of the Text
// and Code functions, with the table's size as its code. Adding an entry here means changing the 2
// in OPC_UA_Auth_Code as well.
const char* const kAuths[] = {"Anonymous", "Username and Password"};
const char* const kSecurityModes[] = {"None", "Sign"};
const char* const kSecurityPolicies[] = {"None", "Basic 128 RSA 15", "Basic 256",
                                         "Basic 256 SHA 256", "AES 128 SHA 256 RSA OAEP"};

QString zeroTerminated(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

QString hex(quint64 value, int digits)
{
    return IntToHex(value, digits);
}

} // namespace

QString OPC_UA_Node_Type_Text(int code)
{
    // The codes have a gap, so a switch is used in place of a table. An unknown code gives an
    // empty text, which OPC_UA_Node_Type_Code turns into 0, the numeric type.
    switch (code) {
    case 0: return QStringLiteral("Numeric");
    case 3: return QStringLiteral("String");
    case 4: return QStringLiteral("Guid");
    case 5: return QStringLiteral("ByteString");
    default: return QString();
    }
}

int OPC_UA_Node_Type_Code(const QString& text)
{
    const QString key = UpperCase(text);
    if (key == QLatin1String("STRING"))
        return 3;
    if (key == QLatin1String("GUID"))
        return 4;
    if (key == QLatin1String("BYTESTRING"))
        return 5;
    return 0;
}

QString OPC_UA_Node_Id_Text(opcua_structure R)
{
    switch (R.identifierType) {
    case 0:
        return IntToStr(R.numeric);
    case 3:
        return zeroTerminated(R.stringname);
    case 4: {
        // The groups have 8-4-4-4-12 hex digits: the first two bytes of guide4 form the fourth
        // group and the other six the last. Padding keeps the widths, so a guide2 of 0x12 is
        // written as 0012.
        QString text = hex(R.guide1, 8) + QLatin1Char('-') + hex(R.guide2, 4) + QLatin1Char('-')
                       + hex(R.guide3, 4) + QLatin1Char('-') + hex(R.guide4[0], 2)
                       + hex(R.guide4[1], 2) + QLatin1Char('-');
        for (int i = 2; i < 8; ++i)
            text += hex(R.guide4[i], 2);
        return text;
    }
    case 5:
        return zeroTerminated(R.byteString);
    default:
        return QString();
    }
}

QString OPC_UA_Data_Type_Text(int code)
{
    return textOf(kDataTypes, std::size(kDataTypes), code, QString());
}

QString OPC_UA_Auth_Text(int code)
{
    // Every code outside the table reads as "Certificate", -1 as well as 2.
    return textOf(kAuths, std::size(kAuths), code, QStringLiteral("Certificate"));
}

int OPC_UA_Auth_Code(const QString& text)
{
    return codeOf(kAuths, std::size(kAuths), text, 2);
}

QString OPC_UA_Security_Mode_Text(int code)
{
    return textOf(kSecurityModes, std::size(kSecurityModes), code, QStringLiteral("Sign and Encrypt"));
}

int OPC_UA_Security_Mode_Code(const QString& text)
{
    return codeOf(kSecurityModes, std::size(kSecurityModes), text, 2);
}

QString OPC_UA_Security_Policy_Text(int code)
{
    return textOf(kSecurityPolicies, std::size(kSecurityPolicies), code,
                  QStringLiteral("AES 256 SHA 256 RSA PSS"));
}

int OPC_UA_Security_Policy_Code(const QString& text)
{
    // 5 is the number of listed policies, and any unlisted text gets it, not just the fallback
    // name.
    return codeOf(kSecurityPolicies, std::size(kSecurityPolicies), text, 5);
}

// ---------------------------------------------------------------------------
// Fixed values

int Default_Eng_Unit()
{
    return 95; // BACnet engineering unit "no units"
}

int Get_XML_Code_Dev()
{
    // This product defines no device code for the scan window; -1 selects
    // none of the device-specific variants.
    return -1;
}

int Get_Scan_Form_Type()
{
    return 0;
}
