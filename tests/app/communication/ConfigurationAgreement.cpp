#include "tests/app/communication/ConfigurationAgreement.h"

#include "app/communication/UParGen.h"
#include "app/communication/USaveBincc.h"
#include "app/communication/USaveBinccChecks.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/config/UParGenValues.h"
#include "app/tables/network/lorawan/ULoRa_Set_Access.h"
#include "app/tables/network/snmp/USNMP_MIB.h"
#include "app/tables/network/snmp/USNMP_Trap_Access.h"
#include "app/tables/network/snmp/USNMPManagerAccess.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/window/Form.h"
#include "platform/ui/window/ModalSeams.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/FileBytes.h"
#include "tests/support/OutsideForms.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMap>
#include <QRegularExpression>
#include <QVariant>
#include <algorithm>

#include <memory>
#include <optional>
#include <vector>

namespace agreement {

namespace {

using testsupport::ReadFileBytes;

// ---------------------------------------------------------------- the model
// What each element and cell means, from what the windows show and what the
// image fields hold; the numbers of the LoRaWAN bands come from their tables.

struct BandModel {
    const char* name;
    int code;
    std::vector<int> payloads; // by data-rate number; 0: not offered
};

const std::vector<BandModel>& Bands()
{
    static const std::vector<BandModel> bands = {
        {"AS923", 0, {59, 59, 59, 123, 230, 230, 230, 230}},
        {"AU915", 1, {51, 51, 51, 115, 222, 222, 222, 0, 33, 109, 222, 222, 222, 222}},
        {"EU868", 5, {51, 51, 51, 115, 222, 222, 222, 222}},
        {"KR920", 6, {51, 51, 51, 115, 222, 222}},
        {"IN865", 7, {51, 51, 51, 115, 222, 222, 0, 222}},
        {"US915", 8, {11, 53, 125, 242, 242, 0, 0, 0, 33, 109, 222, 222, 222, 222}},
        {"US915-Hybrid", 9, {11, 53, 125, 242, 242, 0, 0, 0, 33, 109, 222, 222, 222, 222}},
    };
    return bands;
}

// The description of a data rate, as the band's list shows it after the
// rate's number and separator; empty where the band has no such rate.
QString RateDescription(const BandModel& band, int rate)
{
    static const char* const common[] = {
        "LoRa: SF12/125kHz 250 [bit/s]", "LoRa: SF11/125kHz 440 [bit/s]", "LoRa: SF10/125kHz 980 [bit/s]",
        "LoRa: SF9/125kHz 1760 [bit/s]", "LoRa: SF8/125kHz 3125 [bit/s]", "LoRa: SF7/125kHz 5470 [bit/s]",
        "LoRa: SF7/250kHz 11000 [bit/s]", "FSK: 50kbps 50000 [bit/s]"};
    static const char* const wide[] = {
        "LoRa: SF12/500kHz 980 [bit/s]", "LoRa: SF11/500kHz 1760 [bit/s]", "LoRa: SF10/500kHz 3900 [bit/s]",
        "LoRa: SF9/500kHz 7000 [bit/s]", "LoRa: SF8/500kHz 12500 [bit/s]", "LoRa: SF7/500kHz 21900 [bit/s]"};
    static const char* const us[] = {"LoRa: SF10/125kHz 980 [bit/s]", "LoRa: SF9/125kHz 1760 [bit/s]",
                                     "LoRa: SF8/125kHz 3125 [bit/s]", "LoRa: SF7/125kHz 5470 [bit/s]",
                                     "LoRa: SF8/500kHz 12500 [bit/s]"};
    if (rate < 0 || rate >= int(band.payloads.size()) || band.payloads[size_t(rate)] == 0)
        return QString();
    const QByteArray name = band.name;
    if (rate >= 8)
        return QLatin1String(wide[rate - 8]);
    if (name.startsWith("US915"))
        return QLatin1String(us[rate]);
    if (name == "AU915" && rate == 6)
        return QStringLiteral("LoRa: SF8/500kHz 12500 [bit/s]");
    return QLatin1String(common[rate]);
}

bool Offers(const BandModel& band, int rate)
{
    return rate >= 0 && rate < int(band.payloads.size()) && band.payloads[size_t(rate)] > 0;
}

// A stored text and whether it is there at all.
struct Stored {
    QString text;
    bool missing = false;
};

// What a reader should show or build for a value, or that the check refuses.
struct Meaning {
    bool refused = false;
    QString shown; // what the window shows
    qint64 number = 0;
};

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString TrimBlanks(const QString& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && IsBlank(text[b]))
        ++b;
    while (e > b && IsBlank(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

// A blank as a person writes one in front of a number, between the groups of
// a key and around the parts of an address: the tab and every character
// Unicode counts as a space separator, whatever program it was copied from.
bool WrittenBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// A whole number as the windows read a typed one: blanks in front, a sign,
// decimal digits or hexadecimal ones behind "$" or "0x"; nothing after. A
// digit of any script stands for its value, as a person reads it; a number
// written in groups of thousands is none (no reader can tell whether the
// separator is a decimal sign).
std::optional<qint64> TypedNumber(const QString& text)
{
    QString t = text;
    while (!t.isEmpty() && WrittenBlank(t[0]))
        t.remove(0, 1);
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t[0] == u'-';
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    const QList<uint> characters = t.toUcs4();
    if (characters.isEmpty() || characters.size() > 12)
        return std::nullopt;
    qint64 value = 0;
    for (const uint c : characters) {
        int digit = -1;
        if (QChar::category(char32_t(c)) == QChar::Number_DecimalDigit)
            digit = QChar::digitValue(char32_t(c));
        else if (c < 0x80 && QStringLiteral("abcdef").contains(QChar(char16_t(c)).toLower()))
            digit = 10 + int(QStringLiteral("abcdef").indexOf(QChar(char16_t(c)).toLower()));
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
    }
    return negative ? -value : value;
}

// Whether c separates the thousands of a number in a table's cell: the
// locale's separator, any blank where the locale groups by a blank, and
// either apostrophe where it groups by one.
bool LocaleGroupSign(QChar c)
{
    const QChar own = FormatSettings().ThousandSeparator;
    if (WrittenBlank(own) || own == QChar(0x202F))
        return WrittenBlank(c);
    if (own == u'\'' || own == QChar(0x2019))
        return c == u'\'' || c == QChar(0x2019);
    return c == own;
}

// A whole number in a table's cell as a person writes it, which the
// windows, the check and the images all read alike: blanks of the whole
// class at either end, a sign, the decimal digits of any one script, the
// locale's thousands separator between groups of three (one to three
// digits first, no leading zero). A hexadecimal prefix ("$", "0x"), a
// decimal sign or an exponent makes it none: these fields are decimal.
std::optional<qint64> CellNumber(const QString& text)
{
    QList<uint> characters = text.toUcs4();
    const auto blank = [](uint c) { return c <= 0xFFFF && WrittenBlank(QChar(char16_t(c))); };
    while (!characters.isEmpty() && blank(characters.front()))
        characters.removeFirst();
    while (!characters.isEmpty() && blank(characters.back()))
        characters.removeLast();
    bool negative = false;
    if (!characters.isEmpty() && (characters.front() == u'-' || characters.front() == u'+')) {
        negative = characters.front() == u'-';
        characters.removeFirst();
    }
    qint64 value = 0;
    int digits = 0, group = 0, groups = 0;
    bool leadingZero = false;
    for (const uint c : characters) {
        if (QChar::category(char32_t(c)) == QChar::Number_DecimalDigit) {
            if (digits == 0)
                leadingZero = QChar::digitValue(char32_t(c)) == 0;
            value = value * 10 + QChar::digitValue(char32_t(c));
            ++digits;
            ++group;
            if (digits > 12)
                return std::nullopt;
            continue;
        }
        if (c > 0xFFFF || !LocaleGroupSign(QChar(char16_t(c))))
            return std::nullopt;
        // one to three digits before the first separator, three before every other
        if (group == 0 || group > 3 || (groups > 0 && group != 3) || leadingZero)
            return std::nullopt;
        ++groups;
        group = 0;
    }
    if (digits == 0 || (groups > 0 && group != 3))
        return std::nullopt;
    return negative ? -value : value;
}

bool Ticked(const QString& text)
{
    return TrimBlanks(text).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

// ------------------------------------------------------ generated edits

class Generator {
public:
    explicit Generator(gridmodel::ByteSource& source)
        : s(source)
    {
    }
    unsigned Pick(unsigned n) { return unsigned(s.pick(int(n))); }
    bool Chance(unsigned in) { return s.pick(int(in)) == 0; }
    template <typename T>
    const T& OneOf(const std::vector<T>& items)
    {
        return items[Pick(unsigned(items.size()))];
    }
    QString Blanks() { return OneOf<QString>({"", " ", "\t", "  "}); }
    // A blank of the whole class.
    QString AnyBlank()
    {
        const std::vector<char32_t>& blanks = testsupport::Blanks();
        return testsupport::Character(blanks[Pick(unsigned(blanks.size()))]);
    }
    // A play of outside forms: the hand edits and the field acts are keys
    // and address bytes as other programs give them.
    bool outside = false;
    QString Word(int length, bool lowerFirst = true)
    {
        QString word;
        for (int i = 0; i < length; ++i) {
            const char* pool = i == 0 && lowerFirst ? "abcdefghijklmnopqrstuvwxyz"
                                                    : "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
            const int size = int(qstrlen(pool));
            word += QLatin1Char(pool[Pick(unsigned(size))]);
        }
        return word;
    }

private:
    gridmodel::ByteSource& s;
};

// A number typed in one of the ways people type it, with what it means.
// A number as other programs and other scripts write it: in the digits of
// any script, behind any blank, in groups of thousands apart by a comma, a
// point, an apostrophe or any blank, or with a blank of the whole class
// after it.
QString NumberOutsideForm(Generator& g, qint64 value)
{
    const QString plain = QString::number(value);
    switch (g.Pick(4)) {
    case 0: {
        const std::vector<char32_t>& zeros = testsupport::DigitZeros();
        return testsupport::DigitsOfScript(value, zeros[g.Pick(unsigned(zeros.size()))]);
    }
    case 1:
        return g.AnyBlank() + plain;
    case 2: {
        const QString separator = g.OneOf<QString>({",", ".", "'", "\u2019", " "});
        QString grouped = plain;
        for (qsizetype at = grouped.size() - 3; at > 0; at -= 3)
            grouped.insert(at, g.Chance(3) ? g.AnyBlank() : separator);
        return grouped;
    }
    default:
        return plain + g.AnyBlank();
    }
}

// A number edit of a table's number cell draws the outside forms of numbers
// (`cell`) in a play of outside forms.
Meaning TypedNumberEdit(Generator& g, qint64 low, qint64 high, QString& text, bool cell = false)
{
    const qint64 valid = low + qint64(g.Pick(unsigned(std::min<qint64>(high - low + 1, 1 << 20))));
    // Mostly a number the rule accepts, so that rows reach the image.
    const unsigned how = g.Pick(10) < 8 ? g.Pick(4) : 4 + g.Pick(6);
    switch (how) {
    case 0:
        text = QString::number(valid);
        break;
    case 1:
        text = QStringLiteral(" ") + QString::number(valid);
        break;
    // a table's cell takes blanks at both ends and no hexadecimal prefix,
    // the parameters' fields the other way round
    case 2:
        text = cell ? QString::number(valid) + g.OneOf<QString>({" ", "\t"})
                    : QStringLiteral("$") + QString::number(valid, 16).toUpper();
        break;
    case 3:
        text = cell ? g.Blanks() + QString::number(valid) + g.Blanks() : QStringLiteral("0x") + QString::number(valid, 16);
        break;
    case 4:
        if (!cell)
            text = QString::number(valid) + g.OneOf<QString>({" ", "\t"});
        else if (g.Chance(2))
            text = QStringLiteral("$") + QString::number(valid, 16).toUpper();
        else
            text = QStringLiteral("0x") + QString::number(valid, 16);
        break;
    case 9:
        text = QString::number(valid) + g.OneOf<QString>({"e1", "."});
        break;
    case 5:
        text = QString::number(g.Chance(2) ? low - 1 : high + 1);
        break;
    case 6:
        text = QString();
        break;
    default:
        text = g.OneOf<QString>({"abc", "1e1", "--1", "0x", "$"});
        break;
    }
    if (cell && g.outside && g.Chance(2))
        text = NumberOutsideForm(g, valid);
    const std::optional<qint64> read = cell ? CellNumber(text) : TypedNumber(text);
    Meaning m;
    m.refused = !read || *read < low || *read > high;
    m.number = read.value_or(-1);
    m.shown = text;
    return m;
}

// An item of a list written as a hand edit: letter case and blanks around
// it name the item; anything else names none.
QString ItemEdit(Generator& g, const QStringList& items, const QStringList& others, int& item)
{
    item = int(g.Pick(unsigned(items.size())));
    QString text = items[item];
    switch (g.Pick(10)) {
    case 0:
    case 1:
    case 2:
        return g.Blanks() + (g.Chance(2) ? text.toLower() : text.toUpper()) + g.Blanks();
    case 3:
        item = -1;
        return others.isEmpty() ? QStringLiteral("x") : others[int(g.Pick(unsigned(others.size())))];
    case 4:
        item = -1;
        return QString();
    default:
        return text;
    }
}

// A name as a person or another program nearly writes it: in another letter
// case (all of it or one letter), or after a namespace prefix, declared on
// the root ("lw:") or not ("x:").
QString NearForm(Generator& g, const QString& name, bool& declared)
{
    declared = false;
    switch (g.Pick(6)) {
    case 0:
        if (name.toLower() != name)
            return name.toLower();
        break;
    case 1:
        if (name.toUpper() != name)
            return name.toUpper();
        break;
    case 2: {
        QList<qsizetype> letters;
        for (qsizetype i = 0; i < name.size(); ++i)
            if (name[i].isLetter())
                letters << i;
        if (letters.isEmpty())
            break;
        QString flipped = name;
        const qsizetype at = letters[qsizetype(g.Pick(unsigned(letters.size())))];
        flipped[at] = flipped[at].isUpper() ? flipped[at].toLower() : flipped[at].toUpper();
        return flipped;
    }
    case 3:
        declared = true;
        return QStringLiteral("lw:") + name;
    case 4:
        declared = true;
        return QStringLiteral("lw:") + (g.Chance(2) ? name.toLower() : name);
    default:
        break;
    }
    return QStringLiteral("x:") + name;
}

const QByteArray Prefix_Declaration = " xmlns:lw=\"urn:gateway:lorawan\"";

// ------------------------------------------------------ "ParGen.xml"

struct ParGenModel {
    QMap<QString, Stored> file; // element -> stored text
    QStringList order;          // the elements in file order
    QMap<QString, Meaning> meaning;
    QStringList refused;        // elements the check must refuse (any one of them)
    // What the images hold.
    int band = 0, bandCode = 0, rate = 0, payload = 0;
    int network = 0, activation = 0, confirmed = 0, fportVariable = 0, subBand = 1, adr = 0;
    bool dns = false, gateway = false, dhcp = false, v1 = false, v2 = false, v3 = false;
    int level = 0, authMode = 0, privMode = 0; // the version 3 items
    qint64 interval = 1;                        // the transmit interval built
    QStringList duplicated;                     // elements a reader reads, written twice
    QStringList notesTwice;                     // elements no reader reads, written twice: kept
    // An element a reader reads, written as the file nearly spells it
    // (another letter case, a prefix declared on the root or not): the
    // name as written, and the prefix's declaration.
    QMap<QString, QString> nearNames;
    bool prefixDeclared = false;
    QStringList unshown;                        // elements the form does not show
    QMap<QString, QByteArray> keys; // built keys -> bytes
    QMap<QString, QString> texts;   // text elements -> what the image holds
};

void Put(ParGenModel& m, const QString& name, const QString& text)
{
    m.order << name;
    m.file[name] = {text, false};
}

// The version 3 lists: the security level, the authentication mode and the
// privacy mode, with texts people write for them that name none of the items.
const QStringList V3_Lists = {"SNMP_Agent_VER3_SECURITY_LEVEL", "SNMP_Agent_VER3_AUTHORITY_MODE",
                              "SNMP_Agent_VER3_PRIVACY_MODE"};
const QList<QStringList> V3_Items = {{"NoAuthority NoPrivacy", "Authority NoPrivacy", "Authority Privacy"},
                                     {"MD5", "SHA"},
                                     {"DES", "AES"}};
const QList<QStringList> V3_Others = {{"authPriv", "authNoPriv", "Authority  Privacy", "Authority-Privacy", "noAuthNoPriv"},
                                      {"SHA-1", "SHA256", "sha1"},
                                      {"AES128", "3DES", "aes-128"}};
// Elements the form does not show: the transmit interval the image takes,
// elements the family's other editors read, and ones nobody reads.
const QStringList Unshown_Elements = {"LoRa_Transmit_Interval", "BACnet_Type", "PROFINET_NB_IN", "DMX_Num_Channels",
                                      "Sel_Dev", "IP_1", "Site_Note"};

// The configuration as Set Communication writes it.
ParGenModel BaseParameters(Generator& g)
{
    ParGenModel m;
    Put(m, "Eth_Conn_Device_Name", "gateway01");
    Put(m, "Eth_Conn_DHCP_Cable", "0");
    Put(m, "Eth_Conn_DHCP_WiFi", "0");
    Put(m, "Eth_Conn_Enable_DNS", "1");
    const char* dns[] = {"8", "8", "8", "8", "8", "8", "4", "4"};
    for (int i = 0; i < 8; ++i)
        Put(m, QString(i < 4 ? "Eth_Conn_Primary_DNS%1" : "Eth_Conn_Secondary_DNS%1").arg(i % 4 + 1), dns[i]);
    Put(m, "LoRa_RF_Band", "EU868");
    Put(m, "LoRa_Network_Type", "Public");
    Put(m, "LoRa_Adaptive_DataRate", "1");
    Put(m, "LoRa_DataRate", "5 -\tLoRa: SF7/125kHz 5470 [bit/s]");
    Put(m, "LoRa_Transmission_Type", "Confirmed");
    Put(m, "LoRa_Payload_Size", "222");
    Put(m, "LoRa_Activation_Method", "Activation by Personalization [ABP]");
    Put(m, "LoRa_Device_Address", "26011BDA");
    Put(m, "LoRa_JoinEUI", "70B3D57ED0000001");
    Put(m, "LoRa_Network_Session_Key", "000102030405060708090A0B0C0D0E0F");
    Put(m, "LoRa_Application_Session_Key", "101112131415161718191A1B1C1D1E1F");
    Put(m, "LoRa_Application_Key", "202122232425262728292A2B2C2D2E2F");
    Put(m, "LoRa_FPort", g.Chance(2) ? "Fixed" : "Variable");
    Put(m, "LoRa_Frequency_SubBand", "2");
    const char* agent[] = {"192", "168", "1", "20", "255", "255", "255", "0", "192", "168", "1", "1"};
    for (int i = 0; i < 12; ++i)
        Put(m, QString(i < 4 ? "SNMP_Agent_IP%1" : i < 8 ? "SNMP_Agent_SM%1" : "SNMP_Agent_GAT%1").arg(i % 4 + 1),
            agent[i]);
    Put(m, "SNMP_Agent_EN_GAT", "1");
    Put(m, "SNMP_Agent_Name_of_Station", "north");
    Put(m, "SNMP_Agent_Contact", "ops");
    Put(m, "SNMP_Agent_Location", "hall");
    Put(m, "SNMP_Agent_VERSION1", "1");
    Put(m, "SNMP_Agent_VERSION2", "1");
    Put(m, "SNMP_Agent_VERSION3", g.Chance(2) ? "1" : "0");
    Put(m, "SNMP_Agent_VER3_USER", "admin");
    Put(m, "SNMP_Agent_VER3_SECURITY_LEVEL", V3_Items[0][g.Pick(3)]);
    Put(m, "SNMP_Agent_VER3_AUTHORITY", "authkey01");
    Put(m, "SNMP_Agent_VER3_AUTHORITY_MODE", V3_Items[1][g.Pick(2)]);
    Put(m, "SNMP_Agent_VER3_PRIVACY", "privkey01");
    Put(m, "SNMP_Agent_VER3_PRIVACY_MODE", V3_Items[2][g.Pick(2)]);
    return m;
}

const QStringList Byte_Elements = [] {
    QStringList names;
    for (const char* prefix : {"Eth_Conn_Primary_DNS", "Eth_Conn_Secondary_DNS", "SNMP_Agent_IP", "SNMP_Agent_SM",
                               "SNMP_Agent_GAT"})
        for (int i = 1; i <= 4; ++i)
            names << QLatin1String(prefix) + QString::number(i);
    return names;
}();
const QStringList Check_Elements = {"Eth_Conn_DHCP_Cable", "Eth_Conn_DHCP_WiFi", "Eth_Conn_Enable_DNS",
                                    "LoRa_Adaptive_DataRate", "SNMP_Agent_EN_GAT", "SNMP_Agent_VERSION1",
                                    "SNMP_Agent_VERSION2", "SNMP_Agent_VERSION3"};
const QStringList Key_Elements = {"LoRa_Device_Address", "LoRa_JoinEUI", "LoRa_Network_Session_Key",
                                  "LoRa_Application_Session_Key", "LoRa_Application_Key"};
const QStringList Text_Elements = {"Eth_Conn_Device_Name", "SNMP_Agent_Name_of_Station", "SNMP_Agent_Contact",
                                   "SNMP_Agent_Location", "SNMP_Agent_VER3_USER", "SNMP_Agent_VER3_AUTHORITY",
                                   "SNMP_Agent_VER3_PRIVACY"};
const QStringList Item_Elements = {"LoRa_Network_Type", "LoRa_Transmission_Type", "LoRa_Activation_Method",
                                   "LoRa_FPort", "LoRa_Frequency_SubBand"};

QStringList ItemsOf(const QString& element)
{
    if (element == "LoRa_Network_Type")
        return {"Private", "Public"};
    if (element == "LoRa_Transmission_Type")
        return {"Unconfirmed", "Confirmed"};
    if (element == "LoRa_Activation_Method")
        return {"Activation by Personalization [ABP]", "Over-the-Air Activation [OTAA]"};
    if (element == "LoRa_FPort")
        return {"Fixed", "Variable"};
    return {"1", "2", "3", "4", "5", "6", "7", "8"};
}

int KeyDigits(const QString& element)
{
    return element == "LoRa_Device_Address" ? 8 : element == "LoRa_JoinEUI" ? 16 : 32;
}

int TextLimit(const QString& element)
{
    if (element == "Eth_Conn_Device_Name")
        return 31;
    if (element == "SNMP_Agent_VER3_USER")
        return 19;
    return element == "SNMP_Agent_Name_of_Station" || element.startsWith("SNMP_Agent_VER3") ? 15 : 16;
}

// A text as people type it, from every block of characters they may type:
// mostly plain letters, then Latin-1 letters and signs, Latin Extended,
// Cyrillic, CJK, emoji, the euro sign and control characters (only those a
// file can hold).
QString TypedText(Generator& g, int length)
{
    static const QList<QStringList> blocks = {
        {"a", "b", "k", "Z", "0", "7", " ", "-", "~"},
        {QString(QChar(0xE9)), QString(QChar(0xFC)), QString(QChar(0xDF)), QString(QChar(0xD8)),
         QString(QChar(0xFF)), QString(QChar(0xA0)), QString(QChar(0xAB)), QString(QChar(0xB1))},
        {QString(QChar(0x141)), QString(QChar(0xF3)) + QString(QChar(0x17A)), QString(QChar(0x10C)),
         QString(QChar(0x151)), QString(QChar(0x100)), QString(QChar(0x146))},
        {QString(QChar(0x41C)), QString(QChar(0x43E)), QString(QChar(0x441)), QString(QChar(0x43A))},
        {QString(QChar(0x4E00)), QString(QChar(0x53F7)), QString(QChar(0x697C))},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("\xF0\x9F\x9A\x80")},
        {QString(QChar(0x20AC))},
        {"\t", QString(QChar(0x7F)), QString(QChar(0x85)), QString(QChar(0x96))},
        // Decomposed letters, as some systems' file names and web pages give
        // them: composing into Latin-1, into another block, or not at all.
        {QStringLiteral("u\u0308"), QStringLiteral("e\u0301"), QStringLiteral("A\u030A"), QStringLiteral("n\u0303"),
         QStringLiteral("z\u030C"), QStringLiteral("q\u0308"), QString(QChar(0x130))},
    };
    QString text;
    for (int i = 0; i < length; ++i) {
        if (g.Chance(24)) {
            // A character that shows nothing, of the whole class.
            const std::vector<char32_t>& invisibles = testsupport::Invisibles();
            text += testsupport::Character(invisibles[g.Pick(unsigned(invisibles.size()))]);
            continue;
        }
        const unsigned block = g.Pick(4) == 0 ? 1 + g.Pick(unsigned(blocks.size() - 1)) : 0;
        text += blocks[int(block)][int(g.Pick(unsigned(blocks[int(block)].size())))];
    }
    return text;
}

// A character a text field does not show as it is: a line break, a tab, or
// one that shows nothing (a format character).
bool UnseenCharacter(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || QChar::category(c) == QChar::Other_Format;
}

// A character one byte of a text field carries as the user sees it: the
// soft hyphen shows nothing.
bool OneByteCharacter(char32_t c)
{
    return ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) && !UnseenCharacter(c);
}

// A key in one of the forms network servers, data sheets and source code
// give it: a C array with or without braces, as source holds it (with its
// declaration and ";"), its items with "0x", as decimal numbers, as bare
// digits or mixed; "0X" in front, bytes in lower case, one byte with a single
// digit; bytes apart by any blank a person writes; now and then a form that
// is none.
QString KeyOutsideForm(Generator& g, const QString& hex)
{
    QString even = hex;
    even.removeIf([](QChar c) { return !QStringLiteral("0123456789ABCDEFabcdef").contains(c); });
    if (even.size() % 2)
        even.prepend(u'0');
    QStringList bytes;
    for (int i = 0; i < even.size(); i += 2)
        bytes << QStringLiteral("0x") + (g.Chance(2) ? even.mid(i, 2).toLower() : even.mid(i, 2));
    if (!bytes.isEmpty() && g.Chance(5) && bytes[0].mid(2, 1) == QLatin1String("0"))
        bytes[0] = QStringLiteral("0x") + bytes[0].mid(3);
    switch (g.Pick(13)) {
    case 0:
        return QStringLiteral("{ ") + bytes.join(QStringLiteral(", ")) + QStringLiteral(" }");
    case 6:
        return bytes.join(QStringLiteral(" "));
    case 1:
        return bytes.join(QStringLiteral(","));
    case 2:
        return QStringLiteral("{") + bytes.join(QStringLiteral(",")) + QStringLiteral(",}");
    case 3:
        return QStringLiteral("0X") + even;
    case 4:
        return g.OneOf<QString>({"{ 0x2B, 0x7E", "0x2B 0x7E", "{}", "0x2B,,0x7E", "{ 0x2B7E }", "x2B", "0x2B, 0x7E };",
                                 "uint8_t k = { 0x2B };", "k[2] { 0x2B, 0x7E }"});
    case 7:
    case 10: {
        // Bytes apart by one blank of the whole class; now and then a
        // byte without its leading zero.
        const QString blank = g.AnyBlank();
        QStringList groups;
        for (int i = 0; i < even.size(); i += 2)
            groups << even.mid(i, 2);
        if (!groups.isEmpty() && g.Chance(4) && groups[0].startsWith(u'0'))
            groups[0] = groups[0].mid(1);
        return groups.join(blank);
    }
    case 8:
    case 9:
    case 11:
    case 12: {
        const testsupport::ArrayItems items[] = {testsupport::ArrayItems::Hex, testsupport::ArrayItems::Decimal,
                                                 testsupport::ArrayItems::Bare, testsupport::ArrayItems::Mixed};
        const testsupport::ArrayItems kind = items[g.Pick(4)];
        // Often bytes whose items look alike in both readings: decimal
        // numbers below 100, hexadecimal digits without letters.
        QString bytesOf = even;
        if (g.Chance(2) && kind == testsupport::ArrayItems::Decimal)
            for (int i = 0; i + 1 < bytesOf.size(); i += 2)
                bytesOf.replace(i, 2, QString::number(bytesOf.mid(i, 2).toInt(nullptr, 16) % 100, 16).rightJustified(2, u'0'));
        if (g.Chance(2) && kind == testsupport::ArrayItems::Bare)
            for (QChar& c : bytesOf)
                c = c.isLetter() ? QChar(u'0' + (c.toUpper().unicode() - u'A')) : c;
        return testsupport::KeyArray(bytesOf, kind, g.Chance(2), g.Chance(2));
    }
    default:
        return QStringLiteral("  ") + even.toLower() + QStringLiteral("\t");
    }
}

// A hand edit of a key or an address byte in a form other programs give:
// a key from a data sheet or source code, a byte after any blank.
void OutsideFormEdit(Generator& g, ParGenModel& m, QStringList& log)
{
    const bool key = g.Chance(2);
    const QString name = key ? Key_Elements[int(g.Pick(unsigned(Key_Elements.size())))]
                             : Byte_Elements[int(g.Pick(unsigned(Byte_Elements.size())))];
    QString text;
    if (key) {
        QString hex;
        const int length = int(g.Pick(unsigned(KeyDigits(name)))) + 1 + (g.Chance(6) ? 2 : 0);
        for (int i = 0; i < length; ++i)
            hex += QLatin1Char("0123456789ABCDEF"[g.Pick(16)]);
        text = KeyOutsideForm(g, hex);
    } else {
        text = g.AnyBlank() + QString::number(g.Pick(300));
    }
    m.file[name] = {text, false};
    log << name + QStringLiteral(" = \"") + text + QStringLiteral("\"");
}

// One hand edit of one element of the file.
void EditParameter(Generator& g, ParGenModel& m, QStringList& log)
{
    if (g.outside && !g.Chance(4)) {
        OutsideFormEdit(g, m, log);
        return;
    }
    if (g.Chance(6)) {
        // An element the form does not show, added or changed by hand.
        const QString name = Unshown_Elements[int(g.Pick(unsigned(Unshown_Elements.size())))];
        QString text;
        if (name == "LoRa_Transmit_Interval") {
            TypedNumberEdit(g, 0, 4294967295LL, text);
            if (g.Chance(4))
                text = g.OneOf<QString>({"4294967296", "-1", "60 ", "often"});
        } else {
            text = g.Chance(2) ? QString::number(g.Pick(300)) : TypedText(g, int(g.Pick(8)));
        }
        if (!m.order.contains(name))
            m.order << name;
        m.file[name] = {text, false};
        log << name + QStringLiteral(" = \"") + text + QStringLiteral("\"");
        return;
    }
    if (g.Chance(25)) {
        // An element written twice, the second with its own text: refused
        // where a reader of this variant reads it (which one is meant cannot
        // be told), kept as it stands where none does.
        const QString name = m.order[int(g.Pick(unsigned(m.order.size())))];
        const bool read = !Unshown_Elements.contains(name) || name == QLatin1String("LoRa_Transmit_Interval");
        (read ? m.duplicated : m.notesTwice) << name;
        log << name + QStringLiteral(" written twice");
        return;
    }
    if (g.Chance(40)) {
        // An element a reader reads, in a name the file nearly spells: never
        // read as missing, the file is refused naming it.
        const QString name = m.order[int(g.Pick(unsigned(m.order.size())))];
        if (Unshown_Elements.contains(name) && name != QLatin1String("LoRa_Transmit_Interval"))
            return;
        bool declared = false;
        m.nearNames[name] = NearForm(g, name, declared);
        m.prefixDeclared = m.prefixDeclared || declared;
        log << name + QStringLiteral(" written as ") + m.nearNames[name];
        return;
    }
    const QString name = m.order[int(g.Pick(unsigned(m.order.size())))];
    Stored& stored = m.file[name];
    if (g.Chance(8)) {
        stored.missing = true;
        log << name + QStringLiteral(" removed");
        return;
    }
    QString text;
    if (Byte_Elements.contains(name)) {
        TypedNumberEdit(g, 0, 255, text);
    } else if (Check_Elements.contains(name)) {
        text = g.OneOf<QString>({"1", "0", " 1", "01", "2", "", "true", "1 "});
    } else if (Key_Elements.contains(name)) {
        const int digits = KeyDigits(name);
        QString hex;
        const int length = g.Chance(5) ? digits + 2 : int(g.Pick(unsigned(digits))) + 1;
        for (int i = 0; i < length; ++i)
            hex += QLatin1Char("0123456789ABCDEF"[g.Pick(16)]);
        const unsigned how = g.Pick(7);
        if (how == 1)
            hex = hex.toLower();
        if (how == 2 || how == 3 || how == 4) {
            // Apart by ":", "-" or a blank of the whole class.
            const QString apart = how == 4 ? g.AnyBlank() : QString(QLatin1Char(":-"[how - 2]));
            QString joined;
            for (int i = 0; i < hex.size(); i += 2)
                joined += (i ? apart : QString()) + hex.mid(i, 2);
            hex = joined;
        }
        if (how == 5)
            hex = QStringLiteral("0x") + hex;
        if (how == 6)
            hex.insert(int(g.Pick(unsigned(hex.size()))), g.OneOf<QString>({"G", "$", "z", "."}));
        text = g.Chance(3) ? KeyOutsideForm(g, hex) : hex;
    } else if (Text_Elements.contains(name)) {
        const int limit = TextLimit(name);
        const int length = g.Chance(4) ? limit + 1 + int(g.Pick(4)) : int(g.Pick(unsigned(limit + 1)));
        text = g.Chance(2) ? g.Word(length, false) : TypedText(g, length);
        if (name == "SNMP_Agent_Name_of_Station" && g.Chance(2))
            text = text.toUpper();
    } else if (V3_Lists.contains(name)) {
        const int list = int(V3_Lists.indexOf(name));
        int item = 0;
        text = g.Chance(6) ? g.Blanks() : ItemEdit(g, V3_Items[list], V3_Others[list], item);
    } else if (Item_Elements.contains(name)) {
        int item = 0;
        const QStringList others = name == "LoRa_Frequency_SubBand"
            ? QStringList{"9", "0", "03", "$3"}
            : name == "LoRa_Activation_Method" ? QStringList{"OTAA", "ABP"}
            : name == "LoRa_Network_Type" ? QStringList{"public network", "Public1"}
                                           : QStringList{"Confirm", "Fixed port", "Variab le"};
        text = ItemEdit(g, ItemsOf(name), others, item);
    } else if (name == "LoRa_RF_Band") {
        QStringList names;
        for (const BandModel& band : Bands())
            names << QLatin1String(band.name);
        int item = 0;
        text = ItemEdit(g, names, {"EU 868", "EU868x", "US915 Hybrid"}, item);
    } else if (name == "LoRa_DataRate") {
        // A rate as another editor keeps it: separators retyped, the letter
        // case changed, a description of another band, a number alone.
        const int rate = int(g.Pick(14));
        const BandModel& family = Bands()[g.Pick(unsigned(Bands().size()))];
        QString description = RateDescription(family, rate);
        if (description.isEmpty() || g.Chance(8))
            description = g.OneOf<QString>({"LoRa", "nothing", "LoRa: SF7/125kHz"});
        if (g.Chance(4))
            description = g.Chance(2) ? description.toLower() : description.toUpper();
        text = g.Blanks() + QString::number(rate) + g.OneOf<QString>({" - ", "\t- ", "  - ", " -\t", "  -\t", " -  "})
            + description + g.Blanks();
        if (g.Chance(8))
            text = g.OneOf<QString>({"fast", QString::number(rate), " ", "", "-"});
    } else if (name == "LoRa_Payload_Size") {
        text = QString::number(int(g.Pick(300)) - 10);
    } else if (Unshown_Elements.contains(name)) {
        text = name == "LoRa_Transmit_Interval" ? QStringLiteral(" 0x3C") : TypedText(g, 3);
    } else {
        return;
    }
    stored = {text, false};
    log << name + QStringLiteral(" = \"") + text + QStringLiteral("\"");
}

QString ElementText(const ParGenModel& m, const QString& name, const QString& fallback)
{
    const Stored& s = m.file[name];
    return s.missing ? fallback : s.text;
}

QByteArray KeyBytes(const QString& digits, int fieldDigits)
{
    const QString padded = QString(fieldDigits - digits.size(), QLatin1Char('0')) + digits;
    QByteArray bytes;
    for (int i = 0; i < fieldDigits; i += 2)
        bytes += char(padded.mid(i, 2).toInt(nullptr, 16));
    return bytes;
}

// Between the groups of a key: a blank, the line break of a key copied over
// two lines, ":" or "-".
bool KeySeparator(QChar c)
{
    return WrittenBlank(c) || c == u'\n' || c == u'\r' || c == u':' || c == u'-';
}

QString TrimKeyText(const QString& t)
{
    const auto around = [](QChar c) { return WrittenBlank(c) || c == u'\n' || c == u'\r'; };
    qsizetype b = 0, e = t.size();
    while (b < e && around(t[b]))
        ++b;
    while (e > b && around(t[e - 1]))
        --e;
    return t.mid(b, e - b);
}

// A key written as a C array, "{ 0x2B, 0x7E }" with or without its braces
// (a comma may end it), as source code has it too: a declaration
// ("static const uint8_t k[16] =") in front of the braces and a ";" after
// them. Its bytes in order, each "0x" and one or two digits. Items that
// carry neither "0x" nor a letter are decimal numbers to C and hexadecimal
// digits to a key sheet: unless an item without "0x" has a letter, or both
// readings give the same bytes, the array names two keys and is none
// (`twoReadings` names both).
std::optional<QString> ArrayKeyDigits(QString t, QString* twoReadings)
{
    t = TrimKeyText(t);
    if (t.endsWith(u';')) {
        t = TrimKeyText(t.chopped(1));
        if (!t.endsWith(u'}'))
            return std::nullopt;
    }
    const qsizetype brace = t.indexOf(u'{');
    if (brace > 0) {
        QString declaration = t.left(brace);
        for (QChar& c : declaration)
            if (KeySeparator(c) && c != u':' && c != u'-')
                c = u' ';
        static const QRegularExpression form(QStringLiteral("^ *([A-Z_][A-Z0-9_]* +)*[A-Z_][A-Z0-9_]* *\\[ *[0-9]* *\\] *= *$"));
        if (!form.match(declaration).hasMatch())
            return std::nullopt;
        t = t.mid(brace);
    }
    const bool open = t.startsWith(u'{'), closed = t.endsWith(u'}');
    if (open != closed)
        return std::nullopt;
    if (open)
        t = t.mid(1, t.size() - 2);
    QStringList items = t.split(u',');
    if (items.size() > 1 && TrimKeyText(items.last()).isEmpty())
        items.removeLast();
    QString digits, decimal;
    bool marked = false; // a bare item with a letter: a dump of hex bytes
    for (QString item : items) {
        item = TrimKeyText(item);
        const bool prefixed = item.startsWith(QLatin1String("0X"));
        if (prefixed)
            item.remove(0, 2);
        if (item.isEmpty() || item.size() > 2)
            return std::nullopt;
        bool letter = false;
        for (const QChar c : item) {
            if (!QStringLiteral("0123456789ABCDEF").contains(c))
                return std::nullopt;
            letter = letter || c >= u'A';
        }
        marked = marked || (letter && !prefixed);
        digits += item.rightJustified(2, u'0');
        // C reads an item without "0x" as a decimal number
        decimal += prefixed || letter ? item.rightJustified(2, u'0')
                                      : QString::number(item.toInt(), 16).toUpper().rightJustified(2, u'0');
    }
    if (!marked && decimal != digits) {
        if (twoReadings)
            *twoReadings = QStringLiteral("decimal ") + decimal + QStringLiteral(", hexadecimal ") + digits;
        return std::nullopt;
    }
    return digits;
}

// Bytes written apart are whole bytes: with more than one group, a group of
// an odd number of digits is no key (which byte lacks its zero?), except the
// last one while it is still being typed.
enum class KeyGroups { Whole, LastOpen, Broken };

QStringList KeyGroupList(const QString& upper)
{
    QStringList groups;
    QString group;
    for (const QChar c : upper + QLatin1Char(' ')) {
        if (!KeySeparator(c)) {
            group += c;
            continue;
        }
        if (!group.isEmpty())
            groups << group;
        group.clear();
    }
    for (QString& each : groups)
        if (each.startsWith(QLatin1String("0X")))
            each.remove(0, 2);
    return groups;
}

// Two ":" or "-" with only blanks between them, or one in front of the
// first group, leave a group empty: a byte is missing, and which one cannot
// be told.
bool EmptyKeyGroup(const QString& upper)
{
    QString marks = upper;
    marks.removeIf([](QChar c) { return KeySeparator(c) && c != u':' && c != u'-'; });
    static const QRegularExpression empty(QStringLiteral("^[:-]|[:-][:-]"));
    return empty.match(marks).hasMatch();
}

KeyGroups KeyGroupsOf(const QString& upper)
{
    if (EmptyKeyGroup(upper))
        return KeyGroups::Broken;
    const QStringList groups = KeyGroupList(upper);
    if (groups.size() < 2)
        return KeyGroups::Whole;
    for (int i = 0; i < groups.size(); ++i)
        if (groups[i].size() % 2)
            return i + 1 == groups.size() ? KeyGroups::LastOpen : KeyGroups::Broken;
    return KeyGroups::Whole;
}

// A key as people write it: the separators between pairs and a "0x" in
// front of the key or of each group mean nothing, a C array gives its bytes;
// any other character is no digit.
std::optional<QString> KeyDigitsOf(const QString& text, QString* twoReadings = nullptr)
{
    const QString t = TrimKeyText(text.toUpper());
    if (t.contains(u'{') || t.contains(u',') || t.endsWith(u';'))
        return ArrayKeyDigits(t, twoReadings);
    if (KeyGroupsOf(t) != KeyGroups::Whole)
        return std::nullopt;
    const QString digits = KeyGroupList(t).join(QString());
    for (const QChar c : digits)
        if (!QStringLiteral("0123456789ABCDEF").contains(c))
            return std::nullopt;
    return digits;
}

void Refuse(ParGenModel& m, const QString& element)
{
    m.refused << element;
}

int ItemOf(const ParGenModel& m, const QString& element)
{
    const Stored& s = m.file[element];
    if (s.missing)
        return 0;
    const QStringList items = ItemsOf(element);
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(TrimBlanks(s.text), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// What every element means once the edits are made.
void Interpret(ParGenModel& m)
{
    const auto checked = [&m](const QString& name) { return ElementText(m, name, "0") == QLatin1String("1"); };
    m.dhcp = checked("Eth_Conn_DHCP_Cable");
    m.dns = checked("Eth_Conn_Enable_DNS");
    m.adr = checked("LoRa_Adaptive_DataRate") ? 1 : 0;
    m.gateway = checked("SNMP_Agent_EN_GAT");
    m.v1 = checked("SNMP_Agent_VERSION1");
    m.v2 = checked("SNMP_Agent_VERSION2");
    m.v3 = checked("SNMP_Agent_VERSION3");

    // The version 3 lists read as the other lists, but a blank or missing
    // text is the first item; any text naming no item is refused, whether
    // version 3 is on or not: the window could show none of its items.
    int v3Items[3] = {0, 0, 0};
    for (int list = 0; list < 3; ++list) {
        const QString text = TrimBlanks(ElementText(m, V3_Lists[list], ""));
        int item = text.isEmpty() ? 0 : -1;
        for (int i = 0; i < V3_Items[list].size() && item < 0; ++i)
            if (V3_Items[list][i].compare(text, Qt::CaseInsensitive) == 0)
                item = i;
        if (item < 0)
            Refuse(m, V3_Lists[list]);
        v3Items[list] = std::max(item, 0);
        m.meaning[V3_Lists[list]] = {item < 0, item < 0 ? QString() : V3_Items[list][item], 0};
    }
    m.level = v3Items[0];
    m.authMode = v3Items[1];
    m.privMode = v3Items[2];

    // The transmit interval is a whole number of 32 bits; its refusal says
    // to correct the file, since no window shows it.
    m.interval = 1;
    for (const QString& name : Unshown_Elements)
        if (m.order.contains(name) && !m.file[name].missing)
            m.unshown << name;
    if (m.unshown.contains("LoRa_Transmit_Interval")) {
        const std::optional<qint64> value = TypedNumber(m.file["LoRa_Transmit_Interval"].text);
        if (!value || *value < 0 || *value > 4294967295LL)
            Refuse(m, "LoRa_Transmit_Interval");
        m.interval = value.value_or(1);
    }

    const QMap<QString, QString> byteDefaults = {
        {"Eth_Conn_Primary_DNS1", "8"}, {"Eth_Conn_Primary_DNS2", "8"}, {"Eth_Conn_Primary_DNS3", "8"},
        {"Eth_Conn_Primary_DNS4", "8"}, {"Eth_Conn_Secondary_DNS1", "8"}, {"Eth_Conn_Secondary_DNS2", "8"},
        {"Eth_Conn_Secondary_DNS3", "4"}, {"Eth_Conn_Secondary_DNS4", "4"}, {"SNMP_Agent_IP1", "192"},
        {"SNMP_Agent_IP2", "168"}, {"SNMP_Agent_IP3", "0"}, {"SNMP_Agent_IP4", "5"}, {"SNMP_Agent_SM1", "255"},
        {"SNMP_Agent_SM2", "255"}, {"SNMP_Agent_SM3", "255"}, {"SNMP_Agent_SM4", "0"}, {"SNMP_Agent_GAT1", "192"},
        {"SNMP_Agent_GAT2", "168"}, {"SNMP_Agent_GAT3", "0"}, {"SNMP_Agent_GAT4", "1"}};
    for (const QString& name : Byte_Elements) {
        const QString text = ElementText(m, name, byteDefaults[name]);
        const std::optional<qint64> value = TypedNumber(text);
        const bool bad = !value || *value < 0 || *value > 255;
        // An edit shows its text composed (U+2000 is U+2002 composed).
        m.meaning[name] = {bad, text.normalized(QString::NormalizationForm_C), value.value_or(-1)};
        const bool checkedNow = name.startsWith("Eth") ? m.dns : !name.startsWith("SNMP_Agent_GAT") || m.gateway;
        if (bad && checkedNow)
            Refuse(m, name);
    }

    // The band's item, the rate of the stored number where the band has it,
    // else the band's first; the payload is the largest of both.
    const Stored& band = m.file["LoRa_RF_Band"];
    m.band = -1;
    for (int i = 0; i < int(Bands().size()); ++i)
        if (band.missing || QLatin1String(Bands()[size_t(i)].name).compare(TrimBlanks(band.text), Qt::CaseInsensitive) == 0) {
            m.band = i;
            break;
        }
    if (m.band < 0) {
        Refuse(m, "LoRa_RF_Band");
    } else {
        const BandModel& b = Bands()[size_t(m.band)];
        m.bandCode = b.code;
        // The rate is the band's item the text names, letter case ignored
        // and blanks and tabs counted as one blank; no text is the band's
        // first rate; a text naming no rate of the band is refused.
        const Stored& rate = m.file["LoRa_DataRate"];
        const QString wanted = rate.missing ? QString() : rate.text.simplified();
        m.rate = wanted.isEmpty() ? 0 : -1;
        for (int r = 0; r < 14 && m.rate < 0; ++r)
            if (Offers(b, r)
                && wanted.compare(QString::number(r) + QStringLiteral(" - ") + RateDescription(b, r), Qt::CaseInsensitive) == 0)
                m.rate = r;
        if (m.rate < 0)
            Refuse(m, "LoRa_DataRate");
        m.rate = std::max(m.rate, 0);
        m.payload = b.payloads[size_t(m.rate)];
    }

    const int items[] = {ItemOf(m, "LoRa_Network_Type"), ItemOf(m, "LoRa_Transmission_Type"),
                         ItemOf(m, "LoRa_Activation_Method"), ItemOf(m, "LoRa_FPort"),
                         ItemOf(m, "LoRa_Frequency_SubBand")};
    for (int i = 0; i < 5; ++i)
        if (items[i] < 0)
            Refuse(m, Item_Elements[i]);
    m.network = std::max(items[0], 0);
    m.confirmed = std::max(items[1], 0);
    m.activation = std::max(items[2], 0);
    m.fportVariable = std::max(items[3], 0);
    m.subBand = std::max(items[4], 0) + 1;

    for (const QString& name : Key_Elements) {
        const bool built = name == "LoRa_JoinEUI" || (name == "LoRa_Application_Key") == (m.activation == 1);
        if (!built)
            continue;
        const std::optional<QString> digits = KeyDigitsOf(ElementText(m, name, ""));
        if (!digits || digits->size() > KeyDigits(name)) {
            Refuse(m, name);
            continue;
        }
        m.keys[name] = KeyBytes(*digits, KeyDigits(name));
        m.meaning[name] = {false, *digits, 0};
    }
    for (const QString& name : Text_Elements) {
        const QString fallback = name == "SNMP_Agent_Name_of_Station" ? QStringLiteral("devicename1") : QString();
        // A text is the letters it shows: a letter with its combining mark
        // is that letter composed. Name of Station shows lower case, each
        // character lowered alone, so that no character is added.
        QString text = ElementText(m, name, fallback).normalized(QString::NormalizationForm_C);
        if (name == "SNMP_Agent_Name_of_Station")
            for (QChar& c : text)
                c = c.toLower();
        // The version 3 texts reach the image only with their level.
        const bool built = name == "SNMP_Agent_VER3_USER"        ? m.v3
            : name == "SNMP_Agent_VER3_AUTHORITY"                 ? m.v3 && m.level >= 1
            : name == "SNMP_Agent_VER3_PRIVACY"                   ? m.v3 && m.level == 2
                                                                  : true;
        bool carried = true;
        for (const char32_t c : text.toUcs4())
            carried = carried && OneByteCharacter(c);
        if (built && (!carried || text.size() > TextLimit(name)))
            Refuse(m, name);
        m.texts[name] = built ? text : QString();
        m.meaning[name] = {false, text, 0};
    }
}

QByteArray ParGenFile(const ParGenModel& m)
{
    QByteArray xml = m.prefixDeclared ? "<Par_Gen" + Prefix_Declaration + ">" : QByteArray("<Par_Gen>");
    for (const QString& name : m.order) {
        const Stored& s = m.file[name];
        const bool twice = m.duplicated.contains(name) || m.notesTwice.contains(name);
        const QByteArray written = m.nearNames.value(name, name).toUtf8();
        if (!s.missing || twice || m.nearNames.contains(name))
            xml += "<" + written + ">" + s.text.toHtmlEscaped().toUtf8() + "</" + written + ">";
        if (twice)
            xml += "<" + name.toUtf8() + ">second</" + name.toUtf8() + ">";
    }
    return xml + "</Par_Gen><!--SW_VERSION = 1.000-->";
}

// ------------------------------------------------------ table rows

using Row = QMap<QString, Stored>; // attribute -> stored text

// A name of a table file as the file nearly spells it: see TableModel::near.
struct NearName {
    int kind = 0;
    int section = 0, row = 0;
    QString name, written;
    bool declared = false;
};

struct TableModel {
    QList<Row> rows[2];
    int twice = -1;            // the section written twice, -1 for none
    // How the rows stand when another program or a paste moved them: 0 as
    // the editor writes them; 1 a section pasted inside its own section;
    // 2 the rows wrapped in another element; 3 rows under the root; 4 a
    // second section named in another letter case; 5 a row holding an
    // element. Which rows were meant cannot be told: refused whole.
    int shape = 0;
    int shapeSection = 0;
    // A name the file nearly spells (another letter case, a prefix declared
    // on the root or not), or an element of another name that carries a
    // row's attributes: whether it is meant cannot be told, and the file is
    // refused whole naming it. Kind 0 none; 1 an attribute of row `row`; 2
    // that row's element; 3 that row under another element name; 4 the
    // section's element; 5 the prefix declared and an "xsi:" attribute on
    // the row, no name of the table's: read as the plain file.
    NearName near;
    bool refused = false;
    QString why;               // the first reason the model refuses
    QList<Row> built[2];       // enabled rows, in order
};

QString Cell(const Row& row, const QString& attribute, const QString& missing)
{
    const auto found = row.constFind(attribute);
    return found == row.constEnd() || found->missing ? missing : found->text;
}

QString CheckEdit(Generator& g)
{
    return g.OneOf<QString>({"Y", "Y", "y", " Y", "Y\t", "N", "n", "", "yes"});
}

void SetCell(Generator& g, Row& row, const QString& attribute, const QString& text)
{
    row[attribute] = {text, g.Chance(15)};
}

// The LoRaWAN table, rows as people edit them.
TableModel LoRaTable(Generator& g, const ParGenModel& p, QStringList& log)
{
    TableModel t;
    const int capacity = p.fportVariable ? 223 : 256;
    for (int section = 0; section < 2; ++section) {
        const bool uplink = section == 0;
        int count = int(g.Pick(5));
        if (g.Chance(25))
            count = capacity + 1;
        for (int i = 0; i < count; ++i) {
            Row row;
            QString text;
            if (count > 5) {
                row["Enable"] = {"N"};
                row["StartByte"] = {"0"};
                t.rows[section] << row;
                continue;
            }
            SetCell(g, row, "Enable", CheckEdit(g));
            TypedNumberEdit(g, 0, 1536, text, true);
            row["StartByte"] = {text.isEmpty() ? QStringLiteral("1") : text};
            if (g.Chance(30))
                row["StartByte"] = {g.Blanks()};
            TypedNumberEdit(g, 0, std::max(p.payload - 2, 0), text, true);
            SetCell(g, row, "NumByte", text);
            if (uplink) {
                SetCell(g, row, "OnChange", CheckEdit(g));
                SetCell(g, row, "OnCMD", CheckEdit(g));
                SetCell(g, row, "OnTimer", CheckEdit(g));
                TypedNumberEdit(g, 30, 86400, text, true);
                SetCell(g, row, "Time", text);
            }
            TypedNumberEdit(g, 1, 223, text, true);
            SetCell(g, row, "FPort", text);
            row["Mnemonic"] = {g.Word(int(g.Pick(8)), false)};
            t.rows[section] << row;
        }
        log << QStringLiteral("LoRaWAN section %1: %2 rows").arg(section).arg(count);
    }
    // The rule of every table: a section written twice is refused whole; a
    // row from the first row without its key on is one the table does not
    // keep, and is refused naming it.
    if (g.Chance(20)) {
        t.twice = int(g.Pick(2));
        log << QStringLiteral("LoRaWAN section %1 written twice").arg(t.twice);
    }
    for (int section = 0; section < 2; ++section) {
        const bool uplink = section == 0;
        if (t.rows[section].size() > capacity) {
            t.refused = true;
            t.why = QStringLiteral("rows past the table");
            continue;
        }
        for (const Row& row : t.rows[section]) {
            if (TrimBlanks(Cell(row, "StartByte", "")).isEmpty() && !t.refused) {
                t.refused = true;
                t.why = QStringLiteral("a row the table does not keep");
            }
            if (!Ticked(Cell(row, "Enable", "Y")))
                continue;
            const auto within = [&row](const char* attribute, qint64 low, qint64 high) {
                const std::optional<qint64> v = CellNumber(Cell(row, QLatin1String(attribute), ""));
                return v && *v >= low && *v <= high;
            };
            bool bad = !within("StartByte", 0, 1536) || !within("NumByte", 0, p.payload - 2);
            if (uplink && Ticked(Cell(row, "OnTimer", "N")) && !within("Time", 30, 86400))
                bad = true;
            if (p.fportVariable && !within("FPort", 1, 223))
                bad = true;
            if (bad && !t.refused) {
                t.refused = true;
                t.why = QStringLiteral("an enabled row breaks a rule");
            }
            t.built[section] << row;
        }
    }
    return t;
}

// A table file as an editor writes it, with the rows as edited; `t`, when
// given, writes the near name of its section's row.
QByteArray RowsXml(const QList<Row>& rows, const TableModel* t = nullptr, int section = -1)
{
    QByteArray xml;
    for (int i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const bool near = t && t->near.kind && t->near.section == section && t->near.row == i;
        const QByteArray element = near && (t->near.kind == 2 || t->near.kind == 3) ? t->near.written.toUtf8() : QByteArray("row");
        xml += "<" + element;
        if (near && t->near.kind == 5)
            xml += " xsi:nil=\"false\"";
        for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
            if (it->missing)
                continue;
            const bool renamed = near && t->near.kind == 1 && it.key() == t->near.name;
            xml += " " + (renamed ? t->near.written : it.key()).toUtf8() + "=\"" + it->text.toHtmlEscaped().toUtf8() + "\"";
        }
        xml += "/>";
    }
    return xml;
}

QByteArray TableXml(const QByteArray& root, const char* const (&sections)[2], const TableModel& t)
{
    const bool declared = t.near.declared || t.near.kind == 5;
    QByteArray xml = "<" + root
        + (declared ? Prefix_Declaration + " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"" : QByteArray()) + ">";
    for (int s = 0; s < 2; ++s) {
        for (int copy = 0; copy < (t.twice == s ? 2 : 1); ++copy) {
            const QByteArray name = t.near.kind == 4 && t.near.section == s ? t.near.written.toUtf8() : QByteArray(sections[s]);
            QByteArray rows = RowsXml(t.rows[s], &t, s);
            if (t.shape && t.shapeSection == s) {
                if (t.shape == 1)
                    rows += "<" + name + ">" + RowsXml(t.rows[s]) + "</" + name + ">";
                if (t.shape == 2)
                    rows = "<rows>" + (rows.isEmpty() ? QByteArray("<row/>") : rows) + "</rows>";
                if (t.shape == 5)
                    rows += "<row Enable=\"N\"><note/></row>";
            }
            xml += "<" + name + ">" + rows + "</" + name + ">";
        }
    }
    if (t.shape == 3)
        xml += RowsXml(t.rows[t.shapeSection]) + "<row/>";
    if (t.shape == 4) {
        const QByteArray other = QByteArray(sections[t.shapeSection]).toLower();
        xml += "<" + other + ">" + RowsXml(t.rows[t.shapeSection]) + "</" + other + ">";
    }
    return xml + "</" + root + "><!--SW_VERSION = 1.000-->";
}

// Writes a name of a table as the file nearly spells it: see TableModel::near.
void NearTableName(Generator& g, TableModel& t, const char* const (&sections)[2], const QString& table, QStringList& log)
{
    if (t.twice >= 0 || t.shape || !g.Chance(12))
        return;
    NearName& near = t.near;
    near.kind = 1 + int(g.Pick(5));
    near.section = int(g.Pick(2));
    if (t.rows[near.section].isEmpty() || t.rows[near.section].size() > 5)
        near.section = 1 - near.section;
    const QList<Row>& rows = t.rows[near.section];
    if (near.kind != 4 && (rows.isEmpty() || rows.size() > 5)) {
        near.kind = 0;
        return;
    }
    near.row = rows.isEmpty() ? 0 : int(g.Pick(unsigned(rows.size())));
    if (near.kind == 1) {
        QStringList present;
        for (auto it = rows[near.row].constBegin(); it != rows[near.row].constEnd(); ++it)
            if (!it->missing)
                present << it.key();
        near.name = present[int(g.Pick(unsigned(present.size())))];
        near.written = NearForm(g, near.name, near.declared);
    } else if (near.kind == 2) {
        near.name = QStringLiteral("row");
        near.written = NearForm(g, near.name, near.declared);
    } else if (near.kind == 3) {
        near.name = QStringLiteral("row");
        near.written = g.OneOf<QString>({"entry", "item", "Line", "rows", "record"});
    } else if (near.kind == 4) {
        near.name = QLatin1String(sections[near.section]);
        near.written = NearForm(g, near.name, near.declared);
    }
    log << QStringLiteral("%1 near name %2: \"%3\" as \"%4\" (section %5, row %6)")
               .arg(table)
               .arg(near.kind)
               .arg(near.name, near.written)
               .arg(near.section)
               .arg(near.row + 1);
    if (near.kind != 5)
        t.shape = 6; // refused whole, as rows nobody can place
}

// Moves the rows of a table as a paste or another program may: see
// TableModel::shape.
void Reshape(Generator& g, TableModel& t, const QString& table, QStringList& log)
{
    if (t.twice >= 0 || !g.Chance(12))
        return;
    t.shape = 1 + int(g.Pick(5));
    t.shapeSection = int(g.Pick(2));
    log << QStringLiteral("%1 rows reshaped %2 in section %3").arg(table).arg(t.shape).arg(t.shapeSection);
}

const QStringList Conversion_Items = {"None",       "Float",       "Float * 10", "Float * 100",
                                      "Float * 1000", "Float / 10", "Float / 100", "Float / 1000",
                                      "Int * 10",   "Int * 100",   "Int * 1000"};
// The image's code of each conversion, in list order.
const int Conversion_Codes[] = {0, 1, 2, 3, 6, 4, 5, 7, 10, 9, 8};
const QStringList Standard_Names = {"iso", "internet", "system", "mgmt", "enterprises", "private", "snmp"};

// The SNMP agent tables.
TableModel TrapTable(Generator& g, QStringList& log)
{
    TableModel t;
    QStringList used;
    for (int section = 0; section < 2; ++section) {
        const bool read = section == 0;
        int count = int(g.Pick(4));
        if (g.Chance(40))
            count = 257;
        for (int i = 0; i < count; ++i) {
            Row row;
            if (count > 5) {
                row["Enable"] = {"N"};
                row["Community_Name"] = {"public"};
                t.rows[section] << row;
                continue;
            }
            SetCell(g, row, "Enable", CheckEdit(g));
            QString name = g.Word(int(g.Pick(15)) + 1, false);
            if (g.Chance(20))
                name = g.Word(16 + int(g.Pick(5)), false);
            if (g.Chance(20))
                name += QStringLiteral("-x");
            if (g.Chance(30))
                name = g.Blanks();
            row["Community_Name"] = {name};
            const QString type = g.Chance(10) ? g.OneOf<QString>({"", "Float"})
                                              : g.OneOf<QString>({"Int", "String", "int", " Int ", "STRING"});
            SetCell(g, row, "Type", type);
            const bool isInt = TrimBlanks(type).compare(QLatin1String("INT"), Qt::CaseInsensitive) == 0;
            QString text;
            if (read) {
                SetCell(g, row, "On_Change", CheckEdit(g));
                SetCell(g, row, "On_Command", CheckEdit(g));
                SetCell(g, row, "On_Timer", CheckEdit(g));
                TypedNumberEdit(g, 1, 1000000000, text, true);
                SetCell(g, row, "Time", text);
                row["IP_Address"] = {g.Chance(10) ? g.OneOf<QString>({"1.2.3", "256.1.1.1", "", "10.0.0.1 "})
                                                  : g.OneOf<QString>({"192.168.1.10", "10.0.0.1"})};
            }
            TypedNumberEdit(g, 0, 1439, text, true);
            SetCell(g, row, "Position", text);
            row["Bit"] = {g.Chance(10) ? g.OneOf<QString>({"8", "", "3"})
                                       : isInt ? g.OneOf<QString>({"0", "3", "7"}) : QStringLiteral("0")};
            TypedNumberEdit(g, 1, isInt ? 64 : 16, text, true);
            SetCell(g, row, "NumBits", text);
            QString description = g.Word(int(g.Pick(10)) + 1) + QString::number(section * 10 + i);
            const unsigned how = g.Pick(24);
            if (how == 0 && !used.isEmpty()) {
                const QString earlier = used[int(g.Pick(unsigned(used.size())))];
                description = earlier.left(1) + earlier.mid(1).toUpper();
            }
            else if (how == 1)
                description = g.Word(16 + int(g.Pick(4)));
            else if (how == 2)
                description = g.OneOf(std::vector<QString>(Standard_Names.begin(), Standard_Names.end()));
            else if (how == 3)
                description = QString();
            else if (how == 4)
                description = QStringLiteral("Temp");
            used << description;
            SetCell(g, row, "Description", description);
            int conversion = 0;
            SetCell(g, row, "Conversion", ItemEdit(g, Conversion_Items, {"Float*10", "x"}, conversion));
            row["Mnemonic"] = {g.Word(int(g.Pick(6)), false)};
            t.rows[section] << row;
        }
        log << QStringLiteral("SNMP section %1: %2 rows").arg(section).arg(count);
    }
    if (g.Chance(20)) {
        t.twice = int(g.Pick(2));
        log << QStringLiteral("SNMP section %1 written twice").arg(t.twice);
    }
    QStringList met;
    for (int section = 0; section < 2; ++section) {
        const bool read = section == 0;
        if (t.rows[section].size() > 256) {
            t.refused = true;
            t.why = QStringLiteral("rows past the table");
            continue;
        }
        for (const Row& row : t.rows[section]) {
            if (TrimBlanks(Cell(row, "Community_Name", "")).isEmpty() && !t.refused) {
                t.refused = true;
                t.why = QStringLiteral("a row the table does not keep");
            }
            if (!Ticked(Cell(row, "Enable", "N")))
                continue;
            const QString name = Cell(row, "Community_Name", "");
            const QString type = TrimBlanks(Cell(row, "Type", ""));
            const bool isInt = type.compare(QLatin1String("INT"), Qt::CaseInsensitive) == 0;
            const bool knownType = isInt || type.compare(QLatin1String("STRING"), Qt::CaseInsensitive) == 0;
            const auto within = [&row](const char* attribute, qint64 low, qint64 high) {
                const std::optional<qint64> v = CellNumber(Cell(row, QLatin1String(attribute), ""));
                return v && *v >= low && *v <= high;
            };
            const QString description = Cell(row, "Description", "");
            bool alnum = true;
            for (int i = 0; i < name.size(); ++i)
                alnum = alnum && name[i].isLetterOrNumber() && name[i].unicode() < 128;
            bool objectName = description.isEmpty() || (description[0] >= u'a' && description[0] <= u'z');
            for (const QChar c : description)
                objectName = objectName && c.isLetterOrNumber() && c.unicode() < 128;
            const QString bit = TrimBlanks(Cell(row, "Bit", ""));
            bool bad = !alnum || name.size() > 15 || !knownType;
            bad = bad || (read && Ticked(Cell(row, "On_Timer", "N")) && !within("Time", 1, 1000000000));
            bad = bad || !within("Position", 0, 1439) || !within("Bit", 0, 7) || (!isInt && bit != QLatin1String("0"));
            bad = bad || !within("NumBits", 1, isInt ? 64 : 16);
            bad = bad || !objectName || description.size() > 15 || Standard_Names.contains(description, Qt::CaseInsensitive);
            if (read) {
                const QStringList parts = Cell(row, "IP_Address", "").split(u'.');
                bool address = parts.size() == 4;
                for (const QString& part : parts) {
                    bool ok = false;
                    const int v = part.toInt(&ok);
                    address = address && ok && v >= 0 && v <= 255 && part == QString::number(v);
                }
                bad = bad || !address;
            }
            bool conversion = false;
            for (const QString& item : Conversion_Items)
                conversion = conversion || item.compare(TrimBlanks(Cell(row, "Conversion", "None")), Qt::CaseInsensitive) == 0;
            bad = bad || !conversion;
            if (met.contains(description, Qt::CaseInsensitive))
                bad = true;
            met << description;
            if (bad && !t.refused) {
                t.refused = true;
                t.why = QStringLiteral("an enabled row breaks a rule");
            }
            t.built[section] << row;
        }
    }
    return t;
}

// ------------------------------------------------------ the readers

class ParGenWindow : public TFParGen {
public:
    using TFParGen::FormShow;
};
class LoRaWindow : public TFLoRa_Set_Access {
public:
    using TFLoRa_Set_Access::FormShow;
};
class TrapWindow : public TFSNMP_Trap_Access {
public:
    using TFSNMP_Trap_Access::FormShow;
};
class ManagerWindow : public TFSNMPManagerAccess {
public:
    using TFSNMPManagerAccess::FormShow;
};

struct Windows {
    std::unique_ptr<ParGenWindow> parGen;
    std::unique_ptr<LoRaWindow> loRa;
    std::unique_ptr<TrapWindow> trap;
    std::unique_ptr<ManagerWindow> manager;
    QByteArray files[4];
};

Windows& TheWindows()
{
    static Windows windows;
    return windows;
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

quint8 Byte(const QByteArray& bytes, int at)
{
    return quint8(bytes.at(at));
}

quint32 Number(const QByteArray& bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | Byte(bytes, at + i);
    return value;
}

QByteArray Field(const QString& text, int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < std::min<int>(int(text.size()), size); ++i)
        bytes[i] = char(text[i].unicode() & 0xFF);
    return bytes;
}

class Report {
public:
    void Expect(bool holds, const QString& what)
    {
        if (!holds && text.isEmpty())
            text = what;
    }
    template <typename A, typename B>
    void Equal(const A& actual, const B& expected, const QString& what)
    {
        if (!(actual == expected) && text.isEmpty())
            text = what + QStringLiteral(": got ") + QVariant::fromValue(actual).toString() + QStringLiteral(", expected ")
                + QVariant::fromValue(expected).toString();
    }
    QString text;
};

void CheckParGenWindow(const ParGenModel& m, Report& r)
{
    ParGenWindow& form = *TheWindows().parGen;
    form.FormShow(nullptr);
    const TParGen_Values shown = form.Shown_Values();
    for (auto it = m.meaning.constBegin(); it != m.meaning.constEnd(); ++it)
        r.Equal(shown.Text(it.key()), it->shown, QStringLiteral("Set Communication shows ") + it.key());
    r.Equal(shown.Text("LoRa_RF_Band"), QString::fromLatin1(Bands()[size_t(m.band)].name), "the band shown");
    const QString rate = shown.Text("LoRa_DataRate");
    r.Equal(TrimBlanks(rate.left(rate.indexOf(u'-'))), QString::number(m.rate), "the data rate shown");
    r.Equal(shown.Text("LoRa_Payload_Size"), QString::number(m.payload), "the payload shown");
    const int items[] = {m.network, m.confirmed, m.activation, m.fportVariable, m.subBand - 1};
    for (int i = 0; i < 5; ++i)
        r.Equal(shown.Text(Item_Elements[i]), ItemsOf(Item_Elements[i])[items[i]], "the item shown of " + Item_Elements[i]);
    r.Equal(shown.Checked("Eth_Conn_DHCP_WiFi"), false, "the Wi-Fi DHCP box");
    r.Equal(shown.Checked("SNMP_Agent_EN_GAT"), m.gateway, "the gateway box");
    r.Equal(shown.Checked("LoRa_Adaptive_DataRate"), m.adr == 1, "the adaptive data rate box");
}

void CheckBank1(const ParGenModel& m, const TableModel& trap, Report& r)
{
    const QByteArray& b1 = Bank1_Buffer();
    r.Equal(int(b1.size()), 2048, "bank 1 size");
    if (b1.size() != 2048)
        return;
    const struct {
        const char* prefix;
        int offset;
        bool built;
    } addresses[] = {{"SNMP_Agent_IP", 0x028, true}, {"SNMP_Agent_SM", 0x02C, true},
                     {"SNMP_Agent_GAT", 0x030, m.gateway}, {"Eth_Conn_Primary_DNS", 0x58C, m.dns},
                     {"Eth_Conn_Secondary_DNS", 0x53C, m.dns}};
    for (const auto& a : addresses) {
        for (int i = 0; i < 4; ++i) {
            const QString name = QLatin1String(a.prefix) + QString::number(i + 1);
            const int expected = a.built ? int(m.meaning[name].number) : (a.offset == 0x030 ? 255 : 0);
            r.Equal(int(Byte(b1, a.offset + i)), expected, "bank 1 byte of " + name);
        }
    }
    r.Equal(Number(b1, 0x4E8, 2), quint32(m.dhcp ? 1 : 0), "bank 1 DHCP flags");
    r.Equal(b1.mid(0x514, 32), Field(m.texts["Eth_Conn_Device_Name"], 32), "bank 1 device name");
    r.Equal(b1.mid(0x050, 16), Field(m.texts["SNMP_Agent_Name_of_Station"], 16), "bank 1 station name");
    r.Equal(b1.mid(0x740, 16), Field(m.texts["SNMP_Agent_Contact"], 16), "bank 1 contact");
    r.Equal(b1.mid(0x750, 16), Field(m.texts["SNMP_Agent_Location"], 16), "bank 1 location");
    // The version 3 flags: authentication with a level of 1 or 2, privacy
    // with 2, each with the bit of its chosen mode.
    quint32 flags = (m.v1 ? 0x1u : 0u) | (m.v2 ? 0x2u : 0u);
    if (m.v3) {
        flags |= 0x4u;
        if (m.level >= 1)
            flags |= 0x10u | (m.authMode == 1 ? 0x80u : 0x40u);
        if (m.level == 2)
            flags |= 0x20u | (m.privMode == 1 ? 0x200u : 0x100u);
    }
    r.Equal(Number(b1, 0x5AC, 4), flags, "bank 1 SNMP flags");
    r.Equal(b1.mid(0x5B0, 20), Field(m.texts["SNMP_Agent_VER3_USER"], 20), "bank 1 version 3 user");
    r.Equal(b1.mid(0x5C4, 16), Field(m.texts["SNMP_Agent_VER3_AUTHORITY"], 16), "bank 1 authentication key");
    r.Equal(b1.mid(0x5D4, 16), Field(m.texts["SNMP_Agent_VER3_PRIVACY"], 16), "bank 1 privacy key");
    r.Equal(Number(b1, 0x59C, 4), quint32(trap.built[0].size()), "bank 1 read entries");
    r.Equal(Number(b1, 0x5A0, 4), quint32(trap.built[1].size()), "bank 1 write entries");
}

void CheckLoRaBlock(const ParGenModel& m, const TableModel& t, Report& r)
{
    const QByteArray& b2 = Bank2_Buffer();
    r.Equal(int(b2.size()), 32768, "bank 2 size");
    if (b2.size() != 32768)
        return;
    const int expected[][2] = {{0, m.bandCode},  {1, m.network},   {2, m.activation}, {3, m.rate},
                               {64, m.adr},      {65, m.confirmed}, {66, m.payload},   {67, m.fportVariable},
                               {84, m.subBand}};
    for (const auto& e : expected)
        r.Equal(int(Byte(b2, e[0])), e[1], QStringLiteral("LoRaWAN block byte %1").arg(e[0]));
    r.Equal(qint64(Number(b2, 68, 4)), m.interval, "LoRaWAN block transmit interval");
    const QMap<QString, int> keyAt = {{"LoRa_Device_Address", 4}, {"LoRa_JoinEUI", 8}, {"LoRa_Network_Session_Key", 16},
                                      {"LoRa_Application_Session_Key", 32}, {"LoRa_Application_Key", 48}};
    for (auto it = keyAt.constBegin(); it != keyAt.constEnd(); ++it) {
        const int size = KeyDigits(it.key()) / 2;
        r.Equal(b2.mid(it.value(), size), m.keys.value(it.key(), QByteArray(size, '\0')), "bank 2 " + it.key());
    }
    for (int section = 0; section < 2; ++section) {
        const bool uplink = section == 0;
        r.Equal(int(Number(b2, 80 + 2 * section, 2)), int(t.built[section].size()), "LoRaWAN entry count");
        for (int i = 0; i < t.built[section].size() && i < 256; ++i) {
            const Row& row = t.built[section][i];
            const int at = (uplink ? 0x400 : 0x1000) + 12 * i;
            const QString where = QStringLiteral("LoRaWAN entry %1.%2 ").arg(section).arg(i);
            r.Equal(qint64(Number(b2, at, 2)), CellNumber(Cell(row, "StartByte", "")).value_or(-1), where + "start");
            r.Equal(qint64(Number(b2, at + 2, 2)), CellNumber(Cell(row, "NumByte", "")).value_or(-1), where + "size");
            const int flags = uplink ? (Ticked(Cell(row, "OnChange", "N")) ? 1 : 0) | (Ticked(Cell(row, "OnCMD", "N")) ? 2 : 0)
                    | (Ticked(Cell(row, "OnTimer", "N")) ? 4 : 0)
                                     : 0;
            r.Equal(int(Byte(b2, at + 4)), flags, where + "flags");
            const qint64 fport = m.fportVariable ? CellNumber(Cell(row, "FPort", "")).value_or(-1) : 2;
            r.Equal(qint64(Byte(b2, at + 5)), fport, where + "FPort");
            if (uplink && (flags & 4))
                r.Equal(qint64(Number(b2, at + 8, 4)), CellNumber(Cell(row, "Time", "")).value_or(-1), where + "time");
        }
    }
}

void CheckTrapEntries(const TableModel& t, Report& r)
{
    const QByteArray& b2 = Bank2_Buffer();
    if (b2.size() != 32768)
        return;
    for (int section = 0; section < 2; ++section) {
        const bool read = section == 0;
        for (int i = 0; i < t.built[section].size() && i < 256; ++i) {
            const Row& row = t.built[section][i];
            const int at = (read ? 0x2000 : 0x5000) + 48 * i;
            const QString where = QStringLiteral("trap entry %1.%2 ").arg(section).arg(i);
            const bool isInt = TrimBlanks(Cell(row, "Type", "")).compare(QLatin1String("INT"), Qt::CaseInsensitive) == 0;
            r.Equal(qint64(Number(b2, at, 2)), CellNumber(Cell(row, "Position", "")).value_or(-1), where + "position");
            r.Equal(qint64(Number(b2, at + 2, 2)), CellNumber(Cell(row, "Bit", "")).value_or(-1), where + "bit");
            const qint64 size = CellNumber(Cell(row, "NumBits", "")).value_or(-1);
            r.Equal(qint64(Number(b2, at + 4, 2)), isInt ? size : size * 8, where + "size");
            const int conversion = int(Conversion_Items.indexOf(
                [&] {
                    for (const QString& item : Conversion_Items)
                        if (item.compare(TrimBlanks(Cell(row, "Conversion", "None")), Qt::CaseInsensitive) == 0)
                            return item;
                    return QString();
                }()));
            r.Equal(int(Byte(b2, at + 6)), conversion >= 0 ? Conversion_Codes[conversion] : -1, where + "conversion");
            int flags = isInt ? 8 : 0;
            if (read)
                flags |= (Ticked(Cell(row, "On_Change", "N")) ? 1 : 0) | (Ticked(Cell(row, "On_Command", "N")) ? 2 : 0)
                    | (Ticked(Cell(row, "On_Timer", "N")) ? 4 : 0);
            r.Equal(int(Byte(b2, at + 7)), flags, where + "flags");
            r.Equal(b2.mid(at + 12, 16), Field(Cell(row, "Community_Name", ""), 16), where + "community name");
            r.Equal(b2.mid(at + 28, 16), Field(Cell(row, "Description", ""), 16), where + "description");
            r.Expect(Byte(b2, at + 27) == 0 && Byte(b2, at + 43) == 0, where + "texts keep their terminator");
        }
    }
}

void CheckMib(const TableModel& t, Report& r)
{
    QString error;
    r.Expect(Read_MIB_Trap_Rows(error), "the MIB export refuses a table the check passed: " + error);
    const QStringList lines = MIB_Lines();
    for (int section = 0; section < 2; ++section) {
        for (int i = 0; i < t.built[section].size(); ++i) {
            const QString description = Cell(t.built[section][i], "Description", "");
            const QString name = description.isEmpty()
                ? QString(section == 0 ? "bufferinval%1" : "bufferoutval%1").arg(i + 1)
                : description;
            const QString tail = QString(section == 0 ? " ::= { bufferinval %1 }" : " ::= { bufferoutval %1 }").arg(i + 1);
            bool found = false;
            for (const QString& line : lines)
                found = found || (line.startsWith(name + QStringLiteral(" OBJECT-TYPE")) && line.endsWith(tail));
            r.Expect(found, "the MIB names " + name);
        }
    }
}

// Every loaded row's boxes show the one rule of the boxes, and OK writes
// each box back as "Y" or "N", whatever text it was loaded with.
void CheckEditorBoxes(const TableEditorFrame& editor, int section, TExColumnGrid* grid, const QList<Row>& rows,
                      const QStringList& boxes, const QString& enableMissing, Report& r)
{
    for (int i = 0; i < rows.size() && i + 1 < grid->RowCount(); ++i) {
        const QStringList written = editor.SavedRow(section, i + 1);
        for (int c = 0; c < boxes.size(); ++c) {
            if (boxes[c].isEmpty())
                continue;
            const QString missing = c == 0 ? enableMissing : QStringLiteral("N");
            const QString shown = Ticked(Cell(rows[i], boxes[c], missing)) ? QStringLiteral("Y") : QStringLiteral("N");
            const QString where = QStringLiteral("%1 box %2 of row %3").arg(grid->objectName(), boxes[c]).arg(i + 1);
            r.Equal(grid->AllCells(c + 1, i + 1), shown, where);
            r.Equal(written.value(c), shown, QStringLiteral("what OK writes of the ") + where);
        }
    }
}

void CheckEditors(const TableModel& lora, const TableModel& trap, Report& r)
{
    TheWindows().loRa->FormShow(nullptr);
    const LoRaWindow& loRa = *TheWindows().loRa;
    CheckEditorBoxes(loRa, 0, loRa.ACG_LoRa_Uplink(), lora.rows[0], {"Enable", "", "", "OnChange", "OnCMD", "OnTimer"}, "Y", r);
    CheckEditorBoxes(loRa, 1, loRa.ACG_LoRa_Downlink(), lora.rows[1], {"Enable"}, "Y", r);
    TheWindows().trap->FormShow(nullptr);
    const TrapWindow& snmp = *TheWindows().trap;
    CheckEditorBoxes(snmp, 0, snmp.ACG_SNMP_Read(), trap.rows[0], {"Enable", "", "", "On_Change", "On_Command", "On_Timer"}, "N", r);
    CheckEditorBoxes(snmp, 1, snmp.ACG_SNMP_Write(), trap.rows[1], {"Enable"}, "N", r);
}


QStringList& Shown_Messages()
{
    static QStringList messages;
    return messages;
}

// An element a reader reads written twice, or in a name the file nearly
// spells: which one the user meant cannot be told, so the window says so
// naming the file and such an element (the first it meets, where several
// are), its OK keeps the file as it is unless the user agrees to replace it
// (here he does not), and the check refuses naming both.
void CheckParametersWrittenTwice(const ParGenModel& m, bool passes, const QString& message, Report& r)
{
    const QStringList named = m.duplicated + m.nearNames.values();
    const auto namesOne = [&named](const QString& text) {
        return std::ranges::any_of(named, [&text](const QString& e) { return text.contains("\"" + e + "\""); });
    };
    const QString element = "\"" + named.join("\" or \"") + "\"";
    r.Expect(!passes && message.contains("ParGen.xml") && namesOne(message),
             "the check takes a file with " + element + " written twice: " + message);
    ParGenWindow& form = *TheWindows().parGen;
    form.FormShow(nullptr);
    r.Expect(namesOne(Shown_Messages().join("\n")), "Set Communication does not say " + element
                 + " is written twice: " + Shown_Messages().join("\n"));
    form.Btn_OKClick(nullptr);
    r.Expect(ReadFileBytes(File_ParGen) == TheWindows().files[0], "OK rewrites a file it could not read");
}

// OK in Set Communication, without an edit: a refused value keeps the window
// open and the file as it is; otherwise the file keeps every element the
// window does not show as it stood, and the images built again are the same.
void CheckParGenOk(const ParGenModel& m, Report& r)
{
    ParGenWindow& form = *TheWindows().parGen;
    const QByteArray bank1 = Bank1_Buffer(), bank2 = Bank2_Buffer();
    form.FormShow(nullptr);
    Shown_Messages().clear();
    form.Btn_OKClick(nullptr);
    const QByteArray written = ReadFileBytes(File_ParGen);
    bool shownRefused = false;
    for (const QString& element : m.refused)
        shownRefused = shownRefused || !Unshown_Elements.contains(element);
    if (shownRefused) {
        r.Expect(written == TheWindows().files[0], "OK writes values it refuses");
        r.Expect(!Shown_Messages().isEmpty(), "OK refuses without a word");
        return;
    }
    platform::XmlDocument document;
    r.Expect(document.LoadFile(File_ParGen), "OK writes a file that cannot be read");
    for (const QString& element : m.unshown) {
        const platform::XmlElement kept = document.Root().Child(element);
        r.Expect(!kept.IsNull() && kept.Text() == m.file[element].text,
                 "OK drops or changes " + element + ": " + QString::fromUtf8(written));
    }
    if (!m.refused.isEmpty())
        return;
    QString message, error;
    r.Expect(Check_Bank_Tables(message) && Compile_Bin_Banks(error), "what OK wrote is refused: " + message + error);
    r.Expect(Bank1_Buffer() == bank1, "bank 1 differs after OK without an edit");
    r.Expect(Bank2_Buffer() == bank2, "bank 2 differs after OK without an edit");
}

// A table file with a section written twice: the check, the editor and the
// MIB export refuse it naming the file and the section; the editor's OK
// keeps the file byte for byte.
void CheckSectionWrittenTwice(const TableModel& lora, const TableModel& trap, bool passes, const QString& message,
                              Report& r)
{
    const bool loRaTwice = lora.twice >= 0;
    const QString file = loRaTwice ? "LoRaWAN_SetAccess.xml" : "SNMP_Trap.xml";
    const QString section = loRaTwice ? QString(lora.twice == 0 ? "\"LoRaWAN_Uplink\"" : "\"LoRaWAN_Downlink\"")
                                      : QString(trap.twice == 0 ? "\"SNMP_Trap_Read\"" : "\"SNMP_Trap_Write\"");
    // The LoRaWAN table is checked first: its own refusal, of a cell or of
    // rows nested, wrapped or misplaced, may come before.
    r.Expect(!passes
                 && ((message.contains(file) && message.contains(section))
                     || (!loRaTwice && (lora.refused || lora.shape != 0) && message.contains("LoRaWAN_SetAccess.xml"))),
             "the check takes " + file + " with " + section + " written twice: " + message);
    TableEditorFrame& editor = loRaTwice ? static_cast<TableEditorFrame&>(*TheWindows().loRa)
                                         : static_cast<TableEditorFrame&>(*TheWindows().trap);
    Shown_Messages().clear();
    if (loRaTwice)
        TheWindows().loRa->FormShow(nullptr);
    else
        TheWindows().trap->FormShow(nullptr);
    const QString said = Shown_Messages().join("\n");
    r.Expect(said.contains(file) && said.contains(section), "the editor does not say " + section + " is written twice: " + said);
    editor.Btn_OKClick(nullptr);
    r.Expect(ReadFileBytes(loRaTwice ? File_LoRaWAN_SetAccess : File_SNMP_Trap) == TheWindows().files[loRaTwice ? 1 : 2],
             "the editor's OK rewrites " + file + " it could not read");
    if (!loRaTwice) {
        QString error;
        r.Expect(!Read_MIB_Trap_Rows(error) && error.contains(section), "the MIB export takes it: " + error);
    }
}

// ------------------------------------------------------ typed and pasted

// The edit of Set Communication that shows an element.
TEdit* FieldOf(TFParGen& f, const QString& name)
{
    const QMap<QString, TEdit*> fields = {
        {"Eth_Conn_Device_Name", f.E_EthConn_Device_Name},
        {"SNMP_Agent_Name_of_Station", f.E_SNMP_Agent_NameStation},
        {"SNMP_Agent_Contact", f.E_SNMP_Agent_Contact},
        {"SNMP_Agent_Location", f.E_SNMP_Agent_Location},
        {"SNMP_Agent_VER3_USER", f.E_SNMP_Agent_User},
        {"SNMP_Agent_VER3_AUTHORITY", f.E_SNMP_Agent_Authority},
        {"SNMP_Agent_VER3_PRIVACY", f.E_SNMP_Agent_Privacy},
        {"LoRa_Device_Address", f.E_LoRa_Device_Address},
        {"LoRa_JoinEUI", f.E_LoRa_JoinEUI},
        {"LoRa_Network_Session_Key", f.E_LoRa_Network_Session_Key},
        {"LoRa_Application_Session_Key", f.E_LoRa_Application_Session_Key},
        {"LoRa_Application_Key", f.E_LoRa_Application_Key},
        {"Eth_Conn_Primary_DNS1", f.E_EthConn_Pri_DNS_IP1}, {"Eth_Conn_Primary_DNS4", f.E_EthConn_Pri_DNS_IP4},
        {"Eth_Conn_Secondary_DNS2", f.E_EthConn_Sec_DNS_IP2}, {"SNMP_Agent_IP1", f.E_SNMP_Agent_IP1},
        {"SNMP_Agent_IP4", f.E_SNMP_Agent_IP4}, {"SNMP_Agent_SM3", f.E_SNMP_Agent_SM3},
        {"SNMP_Agent_GAT2", f.E_SNMP_Agent_GAT2},
    };
    return fields.value(name);
}

// Types a text into an edit a key at a time, over its whole text.
void TypeIntoField(TEdit* edit, const QString& text)
{
    edit->selectAll();
    for (const QChar c : text) {
        const int key = c == u' ' ? int(Qt::Key_Space) : c.unicode() < 0x80 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
        // what the field refused is said after each key
        QCoreApplication::sendPostedEvents(edit, QEvent::MetaCall);
    }
}

void PasteIntoField(TEdit* edit, const QString& text)
{
    QApplication::clipboard()->setText(text);
    edit->selectAll();
    edit->paste();
    // what the field refused is said once the paste is undone
    QCoreApplication::sendPostedEvents(edit, QEvent::MetaCall);
}

// What a text field holds after a text reached it: composed, Name of
// Station lowered a character at a time; a paste is taken whole when it fits
// the field, else refused; typing takes each key that still fits.
QString TextFieldAfter(const QString& name, const QString& before, const QString& text, bool typed)
{
    const auto shown = [&name](const QString& t) {
        QString composed = t.normalized(QString::NormalizationForm_C);
        if (name == "SNMP_Agent_Name_of_Station")
            for (QChar& c : composed)
                c = c.toLower();
        return composed;
    };
    // A character the field does not show as it is is refused where it is
    // put in: a paste holding one is refused whole, a key typed is dropped.
    const QList<uint> characters = text.toUcs4();
    if (!typed)
        return shown(text).size() <= TextLimit(name) && std::none_of(characters.cbegin(), characters.cend(), UnseenCharacter)
            ? shown(text)
            : before;
    QString held;
    for (const QChar c : text)
        if (!UnseenCharacter(c.unicode()) && shown(held + c).size() <= TextLimit(name))
            held = shown(held + c);
    return held;
}

// What a key field holds after a text reached it: a paste that is a key of
// at most the field's digits is its digits, anything else leaves the key;
// typing takes each key that leaves a key of at most the field's digits.
QString KeyFieldAfter(const QString& name, const QString& before, const QString& text, bool typed)
{
    const auto fits = [&name](const QString& t) {
        const std::optional<QString> digits = KeyDigitsOf(t);
        return digits && digits->size() <= KeyDigits(name);
    };
    // Typing may pass through a group still missing its second digit.
    const auto open = [&name](const QString& t) {
        if (KeyGroupsOf(t.toUpper()) != KeyGroups::LastOpen)
            return false;
        const std::optional<QString> digits = KeyDigitsOf(t + QLatin1Char('0'));
        return digits && digits->size() <= KeyDigits(name);
    };
    if (!typed)
        return fits(text) ? *KeyDigitsOf(text) : before;
    // A separator typed after a group of an odd number of digits is not
    // taken: no digit after it could make a key.
    const auto closesOdd = [](const QString& t, QChar c) {
        if (!KeySeparator(c))
            return false;
        QString last = t.toUpper();
        last = last.mid(last.lastIndexOf(QRegularExpression(QStringLiteral("[\\s:-]"))) + 1);
        if (last.startsWith(QLatin1String("0X")))
            last.remove(0, 2);
        static const QRegularExpression digits(QStringLiteral("^[0-9A-F]*$"));
        return last.size() % 2 != 0 && digits.match(last).hasMatch();
    };
    QString held;
    for (const QChar c : text)
        if (!closesOdd(held, c) && (fits(held + c) || open(held + c)))
            held += c;
    // Leaving the field shows a key's digits; an unfinished group stays.
    return fits(held) ? *KeyDigitsOf(held) : held.toUpper();
}

// The four boxes of the address a byte element belongs to, first to last.
std::vector<TEdit*> AddressBoxesOf(TFParGen& f, const QString& name)
{
    const QString prefix = name.chopped(1);
    if (prefix == "Eth_Conn_Primary_DNS")
        return {f.E_EthConn_Pri_DNS_IP1, f.E_EthConn_Pri_DNS_IP2, f.E_EthConn_Pri_DNS_IP3, f.E_EthConn_Pri_DNS_IP4};
    if (prefix == "Eth_Conn_Secondary_DNS")
        return {f.E_EthConn_Sec_DNS_IP1, f.E_EthConn_Sec_DNS_IP2, f.E_EthConn_Sec_DNS_IP3, f.E_EthConn_Sec_DNS_IP4};
    if (prefix == "SNMP_Agent_IP")
        return {f.E_SNMP_Agent_IP1, f.E_SNMP_Agent_IP2, f.E_SNMP_Agent_IP3, f.E_SNMP_Agent_IP4};
    if (prefix == "SNMP_Agent_SM")
        return {f.E_SNMP_Agent_SM1, f.E_SNMP_Agent_SM2, f.E_SNMP_Agent_SM3, f.E_SNMP_Agent_SM4};
    return {f.E_SNMP_Agent_GAT1, f.E_SNMP_Agent_GAT2, f.E_SNMP_Agent_GAT3, f.E_SNMP_Agent_GAT4};
}

// A dotted text as other programs give an address or a part of one: one to
// five parts, now and then a part past a byte, blanks of the whole class
// around the parts, a line break after it.
QString DottedOutsideForm(Generator& g)
{
    const int parts = 1 + int(g.Pick(5));
    const int below = g.Chance(4) ? 300 : 256;
    QString text = testsupport::DottedText([&g](int n) { return int(g.Pick(unsigned(n))); }, parts, below);
    if (g.Chance(3))
        text.replace(u'.', g.AnyBlank() + QStringLiteral("."));
    if (g.Chance(4))
        text += g.OneOf<QString>({"\n", "\r\n", ".", "x"});
    return text;
}

// A byte box's text that the box takes from a paste: a byte, one to three
// digits up to 255.
bool ByteText(const QString& text)
{
    if (text.isEmpty() || text.size() > 3)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return text.toInt() <= 255;
}

// A paste over the whole text of a byte box is the keys typed from that box
// on, within its address: each dot moves on to the next box, whose text the
// part replaces; a whole address of four parts fills the four boxes from
// any of them. Blanks around the parts and line breaks around the paste
// mean nothing. Every box filled must hold a byte: a part that is none, more
// parts than boxes left or any other character refuses the paste, and no
// box changes. One character pasted is that key typed (a dot is dropped).
// Returns what the pasted box holds after; the other boxes filled are set in
// `after` and `expected`.
QString AddressPasted(TFParGen& form, const QString& name, const QString& text, ParGenModel& after,
                      QMap<QString, QString>& expected)
{
    TEdit* box = FieldOf(form, name);
    if (text.size() <= 1) {
        QString held = text;
        held.remove(u'.');
        return held;
    }
    QString line = text;
    while (!line.isEmpty() && (WrittenBlank(line[0]) || line[0] == u'\n' || line[0] == u'\r'))
        line.remove(0, 1);
    while (!line.isEmpty() && (WrittenBlank(line.back()) || line.back() == u'\n' || line.back() == u'\r'))
        line.chop(1);
    QStringList parts = line.split(u'.');
    for (QString& part : parts) {
        while (!part.isEmpty() && WrittenBlank(part[0]))
            part.remove(0, 1);
        while (!part.isEmpty() && WrittenBlank(part.back()))
            part.chop(1);
    }
    const std::vector<TEdit*> four = AddressBoxesOf(form, name);
    const int at = int(std::find(four.begin(), four.end(), box) - four.begin());
    const int first = parts.size() == 4 ? 0 : at;
    if (first + parts.size() > 4 || !std::all_of(parts.cbegin(), parts.cend(), ByteText))
        return box->Text();
    const QString prefix = name.chopped(1);
    for (int i = 0; i < parts.size(); ++i) {
        const QString element = prefix + QString::number(first + i + 1);
        after.file[element] = {parts[i], false};
        expected[element] = parts[i];
    }
    return parts[at - first];
}

// Pastes and typing of outside forms into the fields of Set Communication,
// then OK: the file and both banks hold what the fields show, or OK refuses
// and the file stays as it was.
void PlayFieldActs(Generator& g, const ParGenModel& m, const TableModel& lora, const TableModel& trap, QStringList& log,
                   Report& r)
{
    ParGenWindow& form = *TheWindows().parGen;
    form.FormShow(nullptr);
    ParGenModel after;
    after.file = m.file;
    after.order = m.order;
    QMap<QString, QString> expected; // element -> what the file holds after OK
    const int acts = 1 + int(g.Pick(3));
    for (int i = 0; i < acts; ++i) {
        const unsigned kind = g.outside ? 2 * g.Pick(2) : g.Pick(3);
        const bool typed = g.Chance(g.outside ? 4 : 2);
        QString name, text, held;
        TEdit* edit = nullptr;
        if (kind == 0) {
            name = Key_Elements[int(g.Pick(unsigned(Key_Elements.size())))];
            edit = FieldOf(form, name);
            const int digits = KeyDigits(name) + (g.Chance(5) ? 1 : 0);
            QString hex;
            for (int d = 0; d < digits; ++d)
                hex += QLatin1Char("0123456789ABCDEF"[g.Pick(16)]);
            // Typing gives the plain forms; a C array arrives pasted.
            text = typed ? g.OneOf<QString>({"0x", "0X", "", " "}) + (g.Chance(2) ? hex.toLower() : hex)
                         : KeyOutsideForm(g, hex);
            if (typed && g.Chance(3)) {
                QString joined;
                for (int d = 0; d < hex.size(); d += 2)
                    joined += (d ? g.OneOf<QString>({":", "-", " "}) : QString()) + hex.mid(d, 2);
                text = joined;
            }
            held = KeyFieldAfter(name, LoRa_Hex_Text(edit->Text()), text, typed);
        } else if (kind == 1) {
            name = Text_Elements[int(g.Pick(unsigned(Text_Elements.size())))];
            edit = FieldOf(form, name);
            const int length = int(g.Pick(unsigned(TextLimit(name) + 3)));
            text = g.Chance(2) ? g.Word(length, false) : TypedText(g, length);
            // Control characters are no keys; a key types one code unit, so
            // characters beyond the first plane arrive pasted.
            text.removeIf([typed](QChar c) {
                return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) || (typed && c.isSurrogate());
            });
            if (g.Chance(6))
                text = g.OneOf<QString>({QStringLiteral("Zu\u0308rich"), QString(QChar(0x130)) + "zmir",
                                         QStringLiteral("Ba\u0308ckerei Nord"), QStringLiteral("A\u030Angstro\u0308m")});
            held = TextFieldAfter(name, edit->Text().normalized(QString::NormalizationForm_C), text, typed);
        } else {
            static const QStringList bytes = {"Eth_Conn_Primary_DNS1", "Eth_Conn_Primary_DNS4", "Eth_Conn_Secondary_DNS2",
                                              "SNMP_Agent_IP1", "SNMP_Agent_IP4", "SNMP_Agent_SM3", "SNMP_Agent_GAT2"};
            name = bytes[int(g.Pick(unsigned(bytes.size())))];
            edit = FieldOf(form, name);
            TypedNumberEdit(g, 0, 255, text);
            if (g.Chance(4))
                text = g.OneOf<QString>({"+7", " 12", "1.0", "0x1F", "\u2212" "1", "25 5"});
            if (!typed && g.Chance(2))
                text = DottedOutsideForm(g);
            if (typed) {
                // A box drops the dots typed and holds three characters: the
                // keys after them go on in the next box, which a window not
                // shown cannot take, so they are dropped here.
                held = text;
                held.remove(u'.');
                held = held.left(3);
            } else {
                held = AddressPasted(form, name, text, after, expected);
            }
        }
        const auto fieldText = [&] {
            return kind == 0 ? LoRa_Hex_Text(edit->Text()) : edit->Text().normalized(QString::NormalizationForm_C);
        };
        // the selection goes with the first key: no key leaves the field
        if (typed && text.isEmpty())
            held = fieldText();
        log << QStringLiteral("%1 %2 \"%3\"").arg(typed ? "typed into" : "pasted into", name, text);
        Shown_Messages().clear();
        if (typed)
            TypeIntoField(edit, text);
        else
            PasteIntoField(edit, text);
        // A paste that names two keys is refused naming both.
        QString twoReadings;
        if (kind == 0 && !typed && !KeyDigitsOf(text, &twoReadings) && !twoReadings.isEmpty())
            r.Expect(Shown_Messages().join("\n").contains(twoReadings),
                     "the paste of \"" + text + "\" into " + name + " does not name " + twoReadings + ": "
                         + Shown_Messages().join("\n"));
        Q_EMIT edit->editingFinished();
        const QString shown = fieldText();
        r.Equal(shown, held, "the field " + name + " after \"" + text + "\"");
        after.file[name] = {held, false};
        expected[name] = held;
    }
    Interpret(after);
    Shown_Messages().clear();
    const QByteArray before = ReadFileBytes(File_ParGen);
    form.Btn_OKClick(nullptr);
    const QByteArray written = ReadFileBytes(File_ParGen);
    if (!after.refused.isEmpty()) {
        r.Expect(written == before, "OK writes fields it refuses: " + after.refused.join(", "));
        r.Expect(!Shown_Messages().isEmpty(), "OK refuses the fields without a word");
        return;
    }
    platform::XmlDocument document;
    r.Expect(document.LoadFile(File_ParGen), "OK writes a file that cannot be read");
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        r.Equal(document.Root().Child(it.key()).Text(), *it, "the file's " + it.key() + " after OK");
    QString message, error;
    r.Expect(Check_Bank_Tables(message) && Compile_Bin_Banks(error), "what the fields gave is refused: " + message + error);
    CheckBank1(after, trap, r);
    CheckLoRaBlock(after, lora, r);
}

// Rows nested, wrapped or misplaced: the check refuses naming the file and
// saying to correct it by hand, never advising OK; the editor says so at
// showing and again at OK, which keeps the file byte for byte; the MIB
// export refuses the SNMP file.
void CheckRowsReshaped(const TableModel& lora, const TableModel& trap, bool passes, const QString& message, Report& r)
{
    const bool loRaShaped = lora.shape != 0;
    const QString file = loRaShaped ? "LoRaWAN_SetAccess.xml" : "SNMP_Trap.xml";
    r.Expect(!passes && ((message.contains(file) && message.contains("correct the file by hand")) || (!loRaShaped && lora.refused)),
             "the check takes " + file + " with its rows reshaped: " + message);
    r.Expect(!message.contains("confirm it with OK") || (!loRaShaped && lora.refused),
             "the check advises OK for rows reshaped: " + message);
    TableEditorFrame& editor = loRaShaped ? static_cast<TableEditorFrame&>(*TheWindows().loRa)
                                          : static_cast<TableEditorFrame&>(*TheWindows().trap);
    Shown_Messages().clear();
    if (loRaShaped)
        TheWindows().loRa->FormShow(nullptr);
    else
        TheWindows().trap->FormShow(nullptr);
    editor.Btn_OKClick(nullptr);
    const QString said = Shown_Messages().join("\n");
    r.Expect(Shown_Messages().size() == 2 && said.contains(file) && said.contains("correct the file by hand"),
             "the editor does not refuse " + file + " with its rows reshaped at showing and at OK: " + said);
    r.Expect(ReadFileBytes(loRaShaped ? File_LoRaWAN_SetAccess : File_SNMP_Trap) == TheWindows().files[loRaShaped ? 1 : 2],
             "the editor's OK rewrites " + file + " with its rows reshaped");
    // A name the file nearly spells is named as written, with its row.
    const auto& near = (loRaShaped ? lora : trap).near;
    if (near.kind >= 1 && near.kind <= 4) {
        const QString written = "\"" + near.written + "\"";
        r.Expect(said.contains(written), "the editor does not name " + written + ": " + said);
        r.Expect(near.kind != 1 || said.contains(QStringLiteral("row %1:").arg(near.row + 1)),
                 "the editor does not name the row of " + written + ": " + said);
        r.Expect(!(loRaShaped || !lora.refused) || message.contains(written),
                 "the check does not name " + written + ": " + message);
        if (!loRaShaped) {
            QString error;
            r.Expect(!Read_MIB_Trap_Rows(error) && error.contains(written), "the MIB export does not refuse " + written + ": " + error);
        }
    }
    if (trap.shape) {
        QString error;
        r.Expect(!Read_MIB_Trap_Rows(error) && error.contains("SNMP_Trap.xml"), "the MIB export takes reshaped rows: " + error);
    }
}

// ------------------------------------------------------ "SNMP_Manager.xml"

// The SNMP manager table: rows under the root, each attribute read by its
// exact name. Its editor shows each row's device address and object as
// written and its Enable box by the one rule of the boxes; a name the file
// nearly spells (an attribute, the row or the root element in another letter
// case or with a prefix, a row under another element name) is refused at
// showing naming it (and an attribute's row), and OK keeps the file byte for byte.
struct ManagerModel {
    QList<Row> rows;
    NearName near; // kind 4: the root
};

ManagerModel ManagerTable(Generator& g, QStringList& log)
{
    ManagerModel m;
    const int count = int(g.Pick(4));
    for (int i = 0; i < count; ++i) {
        Row row;
        SetCell(g, row, "Enable", CheckEdit(g));
        row["IP_Address"] = {g.OneOf<QString>({"10.0.0.1", "192.168.1.20", " 10.0.0.2"})};
        row["Version"] = {g.OneOf<QString>({"1", "2", "3"})};
        row["Community_String"] = {g.Word(int(g.Pick(8)) + 1, false)};
        row["OID"] = {QStringLiteral("1.3.6.1.%1").arg(g.Pick(100))};
        SetCell(g, row, "Type", g.OneOf<QString>({"Int", "String"}));
        SetCell(g, row, "Mode", g.OneOf<QString>({"Get", "Set", "Trap"}));
        m.rows << row;
    }
    if (g.Chance(3)) {
        NearName& near = m.near;
        near.kind = 1 + int(g.Pick(5));
        if (near.kind != 4 && m.rows.isEmpty())
            near.kind = 4;
        near.row = m.rows.isEmpty() ? 0 : int(g.Pick(unsigned(m.rows.size())));
        if (near.kind == 1) {
            const QStringList present = {"Enable", "IP_Address", "Version", "Community_String", "OID"};
            near.name = present[int(g.Pick(unsigned(present.size())))];
            if (m.rows[near.row][near.name].missing)
                near.name = QStringLiteral("OID");
        } else {
            near.name = near.kind == 4 ? QStringLiteral("SNMP_Manager_Access") : QStringLiteral("row");
        }
        near.written = near.kind == 3 ? g.OneOf<QString>({"entry", "item", "Line"}) : NearForm(g, near.name, near.declared);
        log << QStringLiteral("SNMP manager near name %1: \"%2\" as \"%3\" (row %4)")
                   .arg(near.kind)
                   .arg(near.name, near.written)
                   .arg(near.row + 1);
    }
    log << QStringLiteral("SNMP manager: %1 rows").arg(count);
    return m;
}

QByteArray ManagerXml(const ManagerModel& m)
{
    TableModel t;
    t.near = m.near;
    t.near.section = 0;
    const QByteArray root = m.near.kind == 4 ? m.near.written.toUtf8() : QByteArray("SNMP_Manager_Access");
    const bool declared = m.near.declared || m.near.kind == 5;
    return "<" + root + (declared ? Prefix_Declaration + " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"" : QByteArray())
        + ">" + RowsXml(m.rows, &t, 0) + "</" + root + "><!--SW_VERSION = 1.000-->";
}

void CheckManager(const ManagerModel& m, Report& r)
{
    ManagerWindow& editor = *TheWindows().manager;
    Shown_Messages().clear();
    editor.FormShow(nullptr);
    const QString said = Shown_Messages().join("\n");
    if (m.near.kind >= 1 && m.near.kind <= 4) {
        const QString written = "\"" + m.near.written + "\"";
        r.Expect(said.contains("SNMP_Manager.xml") && said.contains(written),
                 "the manager table does not refuse " + written + ": " + said);
        r.Expect(m.near.kind != 1 || said.contains(QStringLiteral("row %1:").arg(m.near.row + 1)),
                 "the manager table does not name the row of " + written + ": " + said);
        editor.Btn_OKClick(nullptr);
        r.Expect(ReadFileBytes(File_SNMP_Manager) == TheWindows().files[3], "the manager table's OK rewrites a file it refused");
        return;
    }
    r.Expect(said.isEmpty(), "the manager table refuses its file: " + said);
    const QList<TableColumn>& columns = editor.Description().sections[0].columns;
    TExStringGrid* grid = editor.StringGrid(0);
    for (int i = 0; i < m.rows.size() && i + 1 < grid->RowCount(); ++i)
        for (int c = 0; c < columns.size(); ++c) {
            const QString& attribute = columns[c].attribute;
            if (attribute != QLatin1String("IP_Address") && attribute != QLatin1String("OID") && attribute != QLatin1String("Enable"))
                continue;
            const QString stored = Cell(m.rows[i], attribute, columns[c].missing);
            const QString shown = attribute == QLatin1String("Enable") ? (Ticked(stored) ? QStringLiteral("Y") : QStringLiteral("N")) : stored;
            r.Equal(grid->AllCells(c + 1, i + 1), shown, QStringLiteral("the manager table's %1 of row %2").arg(attribute).arg(i + 1));
        }
}


// A file as every XML reader reads it: a tab or a line break written as it
// is in an attribute's value is a blank there (a line end of two characters
// one blank), so that a writer writes the blank.
QByteArray AttributeBlanksAsRead(const QByteArray& file)
{
    QByteArray read;
    bool inTag = false;
    char quote = 0;
    for (qsizetype i = 0; i < file.size(); ++i) {
        const char c = file[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else if (c == '\r' && i + 1 < file.size() && file[i + 1] == '\n')
                continue;
            else if (c == '\t' || c == '\n' || c == '\r') {
                read += ' ';
                continue;
            }
        } else if (inTag && (c == '"' || c == '\'')) {
            quote = c;
        } else if (c == '<') {
            inTag = true;
        } else if (c == '>') {
            inTag = false;
        }
        read += c;
    }
    return read;
}

// Another program writes a file of the road while its window is open,
// between the window's reading and its OK, and the user changes nothing:
// a file that still reads is merged as it now stands, so OK leaves it byte
// for byte as that program wrote it (as XML reads it: see AttributeBlanksAsRead) (its edit of a value the window shows,
// of one it does not, an element or row it put at the top); a file that no
// longer reads (a mistyped end tag, cut anywhere before its end) is
// replaced only when the user agrees (here he does not: the file stays byte
// for byte, the question named it); a removed file is written anew from what
// the window holds, and the banks built from it are the banks built before.
void PlayWriteMeanwhile(Generator& g, QStringList& log, Report& r)
{
    Windows& w = TheWindows();
    const int which = int(g.Pick(3));
    const QString path = which == 0 ? File_ParGen : which == 1 ? File_LoRaWAN_SetAccess : File_SNMP_Trap;
    const QByteArray root = which == 0 ? "Par_Gen" : which == 1 ? "LoRaWAN_Set_Access" : "SNMP_Trap";
    const QByteArray before = ReadFileBytes(path);
    QString built, builtError;
    r.Expect(Check_Bank_Tables(built) && Compile_Bin_Banks(builtError), "the files before the act are refused: " + built + builtError);
    const QByteArray bank1 = Bank1_Buffer(), bank2 = Bank2_Buffer();
    TableEditorFrame* editor = which == 1 ? static_cast<TableEditorFrame*>(w.loRa.get())
                               : which == 2 ? static_cast<TableEditorFrame*>(w.trap.get())
                                            : nullptr;
    if (editor)
        which == 1 ? w.loRa->FormShow(nullptr) : w.trap->FormShow(nullptr);
    else
        w.parGen->FormShow(nullptr);
    Shown_Messages().clear();
    const QRegularExpression firstRow(QStringLiteral("<row [^>]*/>"));
    const QString firstRowText = firstRow.match(QString::fromUtf8(before)).captured(0);
    int act = int(g.Pick(6));
    if ((act == 1 || act == 2) && editor && firstRowText.isEmpty())
        act = 0;
    QByteArray meanwhile = before;
    const QByteArray start = "<" + root + ">";
    const qsizetype end = before.lastIndexOf("</" + root + ">");
    switch (act) {
    case 0: // a value no window shows
        meanwhile = editor ? QByteArray(before).replace(start, "<" + root + " Note=\"by hand\">")
                           : QByteArray(before).replace("</Par_Gen>", "<Site_Note>by hand</Site_Note></Par_Gen>");
        break;
    case 1: // a value the window shows
        if (editor) {
            const QString edited = QString(firstRowText).replace(QRegularExpression(" Mnemonic=\"[^\"]*\""), " Mnemonic=\"by hand\"");
            meanwhile = QByteArray(before).replace(firstRowText.toUtf8(), edited.toUtf8());
        } else {
            meanwhile = QString::fromUtf8(before)
                            .replace(QRegularExpression("<SNMP_Agent_Contact(/>|>[^<]*</SNMP_Agent_Contact>)"),
                                     "<SNMP_Agent_Contact>by hand</SNMP_Agent_Contact>")
                            .toUtf8();
        }
        break;
    case 2: // a row, or an element, at the top
        if (editor) {
            const QString inserted = QString(firstRowText).replace(QRegularExpression(" Mnemonic=\"[^\"]*\""), " Mnemonic=\"inserted\"");
            meanwhile = QByteArray(before).replace(before.indexOf(firstRowText.toUtf8()), 0, inserted.toUtf8());
        } else {
            meanwhile = QByteArray(before).replace(start, start + "<Site_Note>at the top</Site_Note>");
        }
        break;
    case 3:
        meanwhile = QByteArray(before).replace(end, root.size() + 3, "</" + root + "_>");
        break;
    case 4:
        meanwhile = before.left(1 + qsizetype(g.Pick(unsigned(std::max<qsizetype>(end, 1)))));
        break;
    default:
        meanwhile.clear();
        break;
    }
    log << QStringLiteral("%1 written meanwhile (%2)").arg(QFileInfo(path).fileName()).arg(act);
    if (act == 5)
        QFile::remove(path);
    else
        WriteFile(path, meanwhile);
    if (editor)
        editor->Btn_OKClick(nullptr);
    else
        w.parGen->Btn_OKClick(nullptr);
    const QString said = Shown_Messages().join("\n");
    const QString name = QFileInfo(path).fileName();
    if (act <= 2) {
        r.Expect(said.isEmpty(), "OK over " + name + " written meanwhile says: " + said);
        r.Equal(QString::fromUtf8(ReadFileBytes(path)), QString::fromUtf8(AttributeBlanksAsRead(meanwhile)),
                "OK over " + name + " written meanwhile (" + QString::number(act) + ") keeps the other program's file");
    } else if (act <= 4) {
        r.Expect(said.contains(name), "OK over " + name + " damaged meanwhile asks nothing: " + said);
        r.Expect(ReadFileBytes(path) == meanwhile, "OK replaces " + name + " damaged meanwhile without the user's word");
    } else {
        QString message, error;
        r.Expect(said.isEmpty(), "OK over " + name + " removed meanwhile says: " + said);
        r.Expect(Check_Bank_Tables(message) && Compile_Bin_Banks(error), "the file OK wrote anew is refused: " + message + error);
        r.Expect(!editor || (Bank1_Buffer() == bank1 && Bank2_Buffer() == bank2), "the banks differ after " + name + " was written anew");
    }
    WriteFile(path, before);
}

} // namespace

void Prepare(const QString& folder)
{
    platform::SetModalFailureHook([](const QString& message) { Shown_Messages() << message; });
    Load_Default_Texts();
    SW_Code = QStringLiteral("SVX91");
    Path_Project = folder + QStringLiteral("/PROJECTS/Plant");
    QDir().mkpath(Path_Project + QStringLiteral("/bin"));
    File_ParGen = Path_Project + QStringLiteral("/ParGen.xml");
    File_LoRaWAN_SetAccess = Path_Project + QStringLiteral("/LoRaWAN_SetAccess.xml");
    File_SNMP_Trap = Path_Project + QStringLiteral("/SNMP_Trap.xml");
    File_SNMP_Manager = Path_Project + QStringLiteral("/SNMP_Manager.xml");
    Windows& w = TheWindows();
    if (!w.parGen) {
        w.parGen.reset(platform::CreateForm<ParGenWindow>());
        w.loRa.reset(platform::CreateForm<LoRaWindow>());
        w.trap.reset(platform::CreateForm<TrapWindow>());
        w.manager.reset(platform::CreateForm<ManagerWindow>());
    }
}

void Finish()
{
    Windows& w = TheWindows();
    w.manager.reset();
    w.trap.reset();
    w.loRa.reset();
    w.parGen.reset();
    platform::SetModalFailureHook(nullptr);
}

QString Files_Played()
{
    const Windows& w = TheWindows();
    return QString::fromUtf8(w.files[0] + "\n" + w.files[1] + "\n" + w.files[2] + "\n" + w.files[3]);
}

QString Play(gridmodel::ByteSource& source, QStringList& log)
{
    Generator g(source);
    g.outside = g.Chance(3);
    ParGenModel parameters = BaseParameters(g);
    const int edits = int(g.Pick(4));
    for (int i = 0; i < edits; ++i)
        EditParameter(g, parameters, log);
    Interpret(parameters);
    TableModel lora = parameters.band >= 0 ? LoRaTable(g, parameters, log) : TableModel();
    TableModel trap = TrapTable(g, log);
    const char* const loRaSections[2] = {"LoRaWAN_Uplink", "LoRaWAN_Downlink"};
    const char* const trapSections[2] = {"SNMP_Trap_Read", "SNMP_Trap_Write"};
    if (parameters.band >= 0) {
        Reshape(g, lora, QStringLiteral("LoRaWAN"), log);
        NearTableName(g, lora, loRaSections, QStringLiteral("LoRaWAN"), log);
    }
    Reshape(g, trap, QStringLiteral("SNMP"), log);
    NearTableName(g, trap, trapSections, QStringLiteral("SNMP"), log);

    Windows& w = TheWindows();
    w.files[0] = ParGenFile(parameters);
    w.files[1] = TableXml("LoRaWAN_Set_Access", loRaSections, lora);
    w.files[2] = TableXml("SNMP_Trap", trapSections, trap);
    const ManagerModel manager = ManagerTable(g, log);
    w.files[3] = ManagerXml(manager);
    WriteFile(File_SNMP_Manager, w.files[3]);
    WriteFile(File_ParGen, w.files[0]);
    WriteFile(File_LoRaWAN_SetAccess, w.files[1]);
    WriteFile(File_SNMP_Trap, w.files[2]);

    Report r;
    Shown_Messages().clear();
    QString message;
    QString payloadError;
    const bool fits = Check_Config_LoraWAN(payloadError);
    const bool passes = Check_Bank_Tables(message);
    const bool parametersRefusedWhole = !parameters.duplicated.isEmpty() || !parameters.nearNames.isEmpty();
    log << QStringLiteral("outcome: ") + (parametersRefusedWhole ? "parameters written twice"
                                          : !parameters.refused.isEmpty()  ? "parameters refused"
                                          : lora.refused || lora.twice >= 0 || lora.shape ? "LoRaWAN table refused"
                                          : trap.refused || trap.twice >= 0 || trap.shape ? "SNMP table refused"
                                                                             : "built");
    if (parametersRefusedWhole) {
        CheckParametersWrittenTwice(parameters, passes, message, r);
        return r.text;
    }
    if (!parameters.refused.isEmpty()) {
        r.Expect(!passes, "the check passes parameters the form refuses: " + parameters.refused.join(", "));
        bool named = false;
        for (const QString& element : parameters.refused)
            named = named || message.contains("\"" + element + "\"");
        r.Expect(named && message.contains("ParGen.xml"),
                 "the refusal names none of " + parameters.refused.join(", ") + ": " + message);
        // What no window shows is to be corrected in the file.
        r.Expect(parameters.refused.size() > 1 || !Unshown_Elements.contains(parameters.refused[0])
                     || message.startsWith(Lang_Texts[2940]),
                 "the refusal of an element no window shows sends the user to a window: " + message);
        CheckParGenOk(parameters, r);
        return r.text;
    }
    CheckParGenWindow(parameters, r);
    CheckManager(manager, r);
    if (lora.twice >= 0 || trap.twice >= 0) {
        CheckSectionWrittenTwice(lora, trap, passes, message, r);
        return r.text;
    }
    if (lora.shape || trap.shape) {
        CheckRowsReshaped(lora, trap, passes, message, r);
        return r.text;
    }
    CheckEditors(lora, trap, r);
    if (lora.refused) {
        r.Expect(!passes || !fits, "the check passes a LoRaWAN table its editor refuses (" + lora.why + ")");
        r.Expect(!passes || message.contains("LoRaWAN_SetAccess.xml"), "the refusal does not name the LoRaWAN file: " + message);
        r.Expect(fits || payloadError.contains("LoRaWAN_SetAccess.xml"),
                 "the payload check's refusal does not name the LoRaWAN file: " + payloadError);
        return r.text;
    }
    r.Expect(fits, "the payload check refuses rows the editor accepts");
    if (trap.refused) {
        r.Expect(!passes, "the check passes an SNMP table its editor refuses (" + trap.why + ")");
        r.Expect(message.contains("SNMP_Trap.xml"), "the refusal does not name the SNMP file: " + message);
        // The MIB holds no row the gateway will never have.
        QString mibError;
        const bool rowsNotKept = trap.why == "rows past the table" || trap.why == "a row the table does not keep";
        r.Expect(!rowsNotKept || (!Read_MIB_Trap_Rows(mibError) && mibError.contains("SNMP_Trap.xml")),
                 "the MIB export takes rows the tables do not keep (" + trap.why + "): " + mibError);
        return r.text;
    }
    r.Expect(passes, "the check refuses what every window accepts: " + message);
    QString error;
    r.Expect(Compile_Bin_Banks(error), "the build fails: " + error);
    CheckBank1(parameters, trap, r);
    CheckLoRaBlock(parameters, lora, r);
    CheckTrapEntries(trap, r);
    CheckMib(trap, r);
    CheckParGenOk(parameters, r);
    if (r.text.isEmpty())
        PlayFieldActs(g, parameters, lora, trap, log, r);
    for (int i = 0; i < 4 && r.text.isEmpty(); ++i)
        PlayWriteMeanwhile(g, log, r);
    return r.text;
}

} // namespace agreement
