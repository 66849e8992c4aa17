/*
 * Turns one received radio datagram into an entry of List_Slave_wMBus. Decoding works on a
 * bounds-checked copy of the bytes: the sender's identity selects the meter, a known meter's key
 * is tried on the copy, and the result is classed as plain or encrypted from its header and filler
 * bytes. Plain records then go to the record decoder, while an encrypted telegram marks the meter
 * as such. The list's lock is held from the search to the end of storing, because the meter is
 * changed in place; the notification follows after the lock is released.
 */
#include "app/mbus/scan/UMBusScanDecodeTelegram.h"

#include "app/mbus/aes/AesCipher.h"
#include "app/mbus/scan/UMBusScanDecodeRecords.h"
#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/shell/UComon.h"
#include "platform/core/runtime/Clock.h"

#include <QDateTime>

#include <memory>
#include <mutex>

namespace {

constexpr int Link_Header = 11; // L, C, manufacturer, address, version, type, CI
constexpr quint8 Filler = 0x2F;

// The bytes of a telegram; a byte outside it reads as -1, so that no test of
// a byte value holds for it.
class Telegram {
public:
    Telegram(const QByteArray& datagram, TRadioModule module)
        : bytes_(datagram)
        , end_(int(datagram.size()) - 1) // the last byte is the signal byte
        , tail_(module == rmTelit ? 3 : 2)
    {
    }
    int at(int i) const { return i >= 0 && i < end_ ? quint8(bytes_[i]) : -1; }
    // Gives 0 for a position outside the telegram, so numbers can be put together without a test
    // for each byte. Use at() where a missing byte must be told from a real 0.
    quint8 byte(int i) const { return quint8(qMax(0, at(i))); }
    bool inside(int from, int count) const { return from >= 0 && count >= 0 && from + count <= end_; }
    // Leaves out the last tail_ bytes, the signal byte among them: 40 bytes, start 15 and a tail
    // of 2 give 23. A start too close to the end makes the result negative, which store() tests
    // for.
    int records(int start) const { return int(bytes_.size()) - start - tail_; }
    quint8 signal() const { return quint8(bytes_[end_]); }
    QByteArray& bytes() { return bytes_; }

private:
    QByteArray bytes_;
    int end_;
    int tail_;
};

struct Identity {
    quint16 manufacturer = 0;
    quint32 address = 0;
    quint8 version = 0;
    quint8 type = 0;
};

Identity identityAt(const Telegram& t, int addressAt, int manufacturerAt, int versionAt)
{
    // Numbers are sent low byte first: address bytes 78 56 34 12 give 0x12345678. The type is the
    // byte after the version in both header layouts.
    Identity id;
    id.manufacturer = quint16(t.byte(manufacturerAt) | t.byte(manufacturerAt + 1) << 8);
    for (int i = 0; i < 4; ++i)
        id.address |= quint32(t.byte(addressAt + i)) << (8 * i);
    id.version = t.byte(versionAt);
    id.type = t.byte(versionAt + 1);
    return id;
}

bool plainMode(const Telegram& t, int i)
{
    // Byte i is the high byte of the configuration word, with the security mode in its low nibble.
    // Mode 0 is plain at once; mode 5 is plain when two fillers follow, which is also what a
    // successful decryption leaves there.
    const int v = t.at(i);
    if (v < 0)
        return false;
    return (v & 0x0F) == 0 || ((v & 0x0F) == 5 && t.at(i + 1) == Filler && t.at(i + 2) == Filler);
}

// Decrypts Count bytes at From in place; false when they do not fit.
bool decryptInPlace(Telegram& t, int from, int count, const TAESKey128& key, const TAESBuffer& iv)
{
    if (count <= 0 || !t.inside(from, count))
        return false;
    TAesMemoryStream source(t.bytes().mid(from, count));
    TAesMemoryStream dest;
    try {
        Aes128DecryptStreamCbc(source, count, key, dest, iv);
    } catch (const EAESError&) {
        return false;
    }
    // The bytes are replaced after the whole decryption has succeeded, so a cipher error leaves
    // the telegram as it was.
    t.bytes().replace(from, count, dest.Bytes());
    return true;
}

void decryptMode5(Telegram& t, const TSlave_wMBus& s)
{
    if (!(t.at(10) == 0x8C && t.at(13) == 0x7A && t.at(17) >= 0 && (t.at(17) & 0x05) == 0x05 && t.at(18) >= 0
          && t.at(18) != Filler && t.at(19) != Filler && s.Enable_Key))
        return;
    // The IV is bytes 2 to 9 (manufacturer, address, version, type) followed by the access number
    // at byte 14, eight times.
    TAESBuffer iv{};
    for (int i = 0; i < 8; ++i) {
        iv[size_t(i)] = t.byte(2 + i);
        iv[size_t(8 + i)] = t.byte(14);
    }
    // Masking leaves the block count times 16, which is already the byte count: 0x35 gives 0x30,
    // that is 48 bytes or three blocks. The result of the call is not needed, because store()
    // looks for the fillers anyway.
    const int count = t.byte(16) & 0xF0; // the block count in the high nibble
    decryptInPlace(t, 18, count, s.Key, iv);
}

int macLength(int authenticationType)
{
    // An unlisted type counts as no bytes; the test for 7Ah at the resulting position then decides
    // whether the header was understood.
    switch (authenticationType) {
    case 3: return 2;
    case 4: return 4;
    case 5: return 8;
    case 6: return 12;
    case 7: return 16;
    case 8: return 12;
    default: return 0;
    }
}

// NotApplied covers a telegram of another form, a key that is not enabled and a range that does
// not fit; such a telegram still goes to store(). Undecodable means that the cipher ran but no
// fillers came out.
enum class Mode7 { NotApplied, Decrypted, Undecodable };

Mode7 decryptMode7(Telegram& t, const TSlave_wMBus& s)
{
    const int l = t.at(14);
    // Byte 14 holds a length l counted from byte 15, so the inner header starts at 15 + l, the
    // high byte of its configuration word is at 19 + l and the data begins at 21 + l.
    if (!(t.at(10) == 0x8C && t.at(13) == 0x90 && l >= 0 && t.at(15 + l) == 0x7A && t.at(19 + l) >= 0
          && (t.at(19 + l) & 0x07) == 0x07 && t.at(21 + l) >= 0 && t.at(21 + l) != Filler && t.at(22 + l) >= 0
          && t.at(22 + l) != Filler && s.Enable_Key))
        return Mode7::NotApplied;
    const int control = t.byte(15) | t.byte(16) << 8;
    // p walks over the optional fields in the order they are sent, each present when its control
    // bit is set. Control 0x2C00 with authentication type 5 takes 1, 4 and 8 bytes, so p goes from
    // 17 to 30, where CI 7Ah must stand.
    int p = 17;
    int authentication = 0;
    if (control & 0x2000)
        authentication = t.byte(p++) & 0x0F;
    if (control & 0x0200)
        p += 2;
    // The counter bytes keep their received order, as they go into the key derivation unchanged;
    // without the control bit they stay zero.
    QByteArray counter(4, '\0');
    if (control & 0x0800) {
        for (int i = 0; i < 4; ++i)
            counter[i] = char(t.byte(p + i));
        p += 4;
    }
    if (control & 0x0400)
        p += macLength(authentication);
    if (control & 0x1000)
        p += 2;
    // CI 7A, access number, status, configuration word, its extension.
    if (t.at(p) != 0x7A || !t.inside(p, 6))
        return Mode7::NotApplied;
    const int configLow = t.byte(p + 3);
    const int configHigh = t.byte(p + 4);
    // A configuration word with bit 5 of its high byte carries further fields
    // whose layout is not known here: such a telegram stays encrypted.
    if ((configHigh & 0x1F) != 7 || (configHigh & 0x20))
        return Mode7::NotApplied;
    const int from = p + 6;
    if (t.at(from + 1) == Filler || t.at(from + 2) == Filler)
        return Mode7::NotApplied;
    const int count = 16 * (configLow >> 4);
    if (count == 0 || !t.inside(from, count))
        return Mode7::NotApplied;

    // The derivation block must fill exactly 16 bytes: one zero, the counter (4), the address (4)
    // and seven bytes of 07h. Its CMAC under the meter's key is the key for this message.
    QByteArray derivation(1, '\0');
    derivation += counter;
    derivation += t.bytes().mid(4, 4);
    derivation += QByteArray(7, '\x07');
    TAesMemoryStream input(derivation);
    TAESBuffer messageKey{};
    Aes128CmacStream(input, 16, s.Key, messageKey);

    // Working on a copy keeps the received bytes when the key is wrong; t is replaced once both
    // fillers have been found.
    Telegram plain = t;
    if (!decryptInPlace(plain, from, count, messageKey, TAESBuffer{}))
        return Mode7::NotApplied;
    if (plain.at(from) != Filler || plain.at(from + 1) != Filler)
        return Mode7::Undecodable;
    t = plain;
    return Mode7::Decrypted;
}

// The byte the data records start at, 0 when the telegram is not plain.
int plainRecordsStart(const Telegram& t)
{
    // The outer CI at byte 10 selects the layout, and for 8Ch and 8Dh so does the inner CI behind
    // the extended header. A result of -1 means plain data whose records cannot be located, which
    // store() treats apart from 0.
    const int ci = t.at(10);
    const int l = t.at(14);
    if (ci == 0x7A)
        return plainMode(t, 14) ? 15 : 0;
    if (ci == 0x72)
        return t.at(23) == Filler && t.at(24) == Filler ? 23 : 0;
    if (ci == 0x8C) {
        switch (t.at(13)) {
        case 0x72: return plainMode(t, 25) ? 26 : 0;
        case 0x78: return 14;
        case 0x7A: return plainMode(t, 17) ? 18 : 0;
        case 0x90: return l >= 0 && t.at(21 + l) == Filler && t.at(22 + l) == Filler ? 21 + l : 0;
        default: return 0;
        }
    }
    if (ci == 0x8D) {
        switch (t.at(19)) {
        case 0x72: return plainMode(t, 31) ? 32 : 0;
        case 0x78: return 20;
        case 0x7A: return plainMode(t, 23) ? 24 : 0;
        case 0x90: return l >= 0 && t.at(21 + l) == Filler && t.at(22 + l) == Filler ? -1 : 0;
        default: return 0;
        }
    }
    return 0;
}

void store(TSlave_wMBus& s, const Telegram& t, qint8 rssi, double when)
{
    // Time and signal are set even when the records cannot be read, since the meter was heard.
    s.DateTime = when;
    s.RSSI = rssi;
    const int start = plainRecordsStart(t);
    // A telegram that stays encrypted (or whose header runs past the
    // datagram) says so in the meter's line; the records of the last one
    // read, and the user's ticks on them, stay as they were.
    if (start == 0 || (start > 0 && t.records(start) < 0)) {
        s.Cripted = true;
        return;
    }
    // The user's ticks must be saved before Cancel_Var() drops the variables they belong to; they
    // are put back once the new records exist.
    s.Keep_Choices();
    s.Cancel_Var();
    s.Cripted = false;
    if (start < 0)
        return; // plain, but of a layout whose records are not known
    const int count = t.records(start);
    if (count <= 0)
        return;
    // An exact copy: the record decoder must read nothing past the records.
    auto copy = std::make_unique<quint8[]>(size_t(count));
    for (int i = 0; i < count; ++i)
        copy[size_t(i)] = t.byte(start + i);
    Decode_Data_Records(s.List_Var, count - 1, copy.get(), true);
    s.Apply_Choices();
}

} // namespace

int Find_wMBus_Slave(quint16 Manufacturer, quint32 Address, quint8 DeviceType, quint8 Version)
{
    for (int i = 0; i < List_Slave_wMBus.Count(); ++i) {
        const auto* s = static_cast<const TSlave_wMBus*>(List_Slave_wMBus.Items(i));
        if (s->ALA_Manufacturer == Manufacturer && quint32(s->ALA_Address) == Address && s->ALA_Version == Version
            && s->ALA_DeviceType == DeviceType)
            return i;
    }
    return -1;
}

QByteArray HexStr_To_Bytes(const QString& Text)
{
    QByteArray out;
    for (int i = 0; i + 1 < Text.size(); i += 2) {
        bool ok = false;
        const uint v = Text.mid(i, 2).toUInt(&ok, 16);
        out += char(ok ? quint8(v) : 0);
    }
    return out;
}

qint8 Telegram_RSSI(TRadioModule Module, quint8 Last)
{
    // The eight-bit result is read as signed: a byte of 74 gives 180, which is -76.
    if (Module == rmTelit)
        return qint8(quint8(254 - Last));
    // The byte is signed and counts half steps: 0x90 is -112 and gives -55. Division rounds toward
    // zero, so -111 gives -54.
    return qint8(qint8(Last) / 2 + 1);
}

double DateTime_To_Days(const QDateTime& When)
{
    static const QDate Base(1899, 12, 30);
    // For example, 1 January 1900 at 18:00 gives 2.75.
    return double(Base.daysTo(When.date())) + When.time().msecsSinceStartOfDay() / 86400000.0;
}

TTelegramResult Decode_wMBus_Datagram(const QByteArray& Datagram, TRadioModule Module, const QDateTime& When)
{
    TTelegramResult result;
    if (Datagram.size() < Link_Header + 1)
        return result;
    Telegram t(Datagram, Module);
    const double when = DateTime_To_Days(When);
    const Identity link = identityAt(t, 4, 2, 8);
    const int ci = t.at(10);
    // With CI 7Ah, 8Ch or 8Dh the link header identifies the meter; otherwise an identity of its
    // own is read from byte 11 on, and the link identity may be that of another device.
    const Identity app = ci == 0x7A || ci == 0x8C || ci == 0x8D ? link : identityAt(t, 11, 15, 17);
    const qint8 rssi = Telegram_RSSI(Module, t.signal());

    std::lock_guard lock(List_Slave_wMBus.Lock());
    int index = Find_wMBus_Slave(app.manufacturer, app.address, app.type, app.version);
    if (index < 0) {
        // No decryption is tried for a meter added here, so an encrypted first telegram leaves it
        // marked as encrypted.
        auto* s = new TSlave_wMBus;
        s->Message_Type = t.byte(1);
        s->ALA_Manufacturer = app.manufacturer;
        s->ALA_Manu_str = Trova_Man(app.manufacturer);
        s->ALA_Address = qint32(app.address);
        s->ALA_Version = app.version;
        s->ALA_DeviceType = app.type;
        s->LLA_Manufacturer = link.manufacturer;
        s->LLA_Manu_str = Trova_Man(link.manufacturer);
        s->LLA_Address = qint32(link.address);
        s->LLA_Version = link.version;
        s->LLA_DeviceType = link.type;
        s->RSSI = rssi;
        s->RadioCrafts_Ind_Tab_Decript = -1;
        index = List_Slave_wMBus.Add(s);
        store(*s, t, rssi, when);
        return {index, true};
    }
    auto* s = static_cast<TSlave_wMBus*>(List_Slave_wMBus.Items(index));
    // Byte 13 must be 7Ah for one call and 90h for the other, so at most one of them changes the
    // telegram.
    decryptMode5(t, *s);
    // A key that does not open the telegram leaves the meter as it was, but
    // for its line, which says that the telegram was not read.
    if (decryptMode7(t, *s) == Mode7::Undecodable) {
        s->Cripted = true;
        return {index, false};
    }
    store(*s, t, rssi, when);
    return {index, true};
}

void TMBusScanDecode::Decode_wMBus_Telegram(TRadioModule Module)
{
    const QDateTime when = Now();
    const TTelegramResult r = Decode_wMBus_Datagram(Answer(), Module, when);
    if (r.Index < 0)
        return;
    TSlave_wMBus* slave = nullptr;
    {
        std::lock_guard lock(List_Slave_wMBus.Lock());
        // The lock was free since decoding, so the index is checked again; slave stays null if the
        // list has become shorter.
        if (r.Index < List_Slave_wMBus.Count())
            slave = static_cast<TSlave_wMBus*>(List_Slave_wMBus.Items(r.Index));
    }
    Notify_wMBus_Slave(r.Index, slave);
}
