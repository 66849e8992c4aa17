#pragma once

// Blocks of data records for the decoder tests, written as hex texts with
// blanks, and copied into buffers of exactly their size so that the
// sanitizer build sees any read past them.

#include "app/mbus/scan/UMBusScanDecodeRecords.h"
#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/shell/UComon.h"
#include "platform/core/locale/FormatSettings.h"
#include "tests/app/mbus/MBusTestHelpers.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace mbustest {

// A heap copy of exactly the bytes.
inline std::unique_ptr<quint8[]> ExactCopy(const QByteArray& bytes)
{
    auto copy = std::make_unique<quint8[]>(size_t(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return copy;
}

inline bool Decode(TObjectList& list, const QByteArray& block, bool wireless = false)
{
    const auto copy = ExactCopy(block);
    return Decode_Data_Records(list, int(block.size()) - 1, copy.get(), wireless);
}

// Format settings with the decimal separator, dates as dd/mm/yyyy and times
// as hh:nn:ss.
inline TFormatSettings Formats(char16_t decimal)
{
    TFormatSettings s;
    s.DecimalSeparator = decimal;
    s.ThousandSeparator = decimal == u'.' ? u',' : u'.';
    s.DateSeparator = u'/';
    s.TimeSeparator = u':';
    s.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    s.LongTimeFormat = QStringLiteral("hh:nn:ss");
    return s;
}

inline TVariable_MBus& Record(const TObjectList& list, int i)
{
    return *static_cast<TVariable_MBus*>(list.Items(i));
}

// A long frame: 68 L L 68, the C field, the address, the CI, what follows
// it, checksum, 16.
inline QByteArray LongFrameOf(quint8 control, quint8 address, quint8 ci, const QByteArray& afterCI)
{
    const QByteArray body = QByteArray(1, char(control)) + char(address) + char(ci) + afterCI;
    quint8 sum = 0;
    for (char c : body)
        sum = quint8(sum + quint8(c));
    const char l = char(body.size());
    return QByteArray("\x68", 1) + l + l + '\x68' + body + char(sum) + '\x16';
}

// A meter's answer (RSP_UD, C field 08h) from primary address 1.
inline QByteArray LongFrame(quint8 ci, const QByteArray& afterCI)
{
    return LongFrameOf(0x08, 0x01, ci, afterCI);
}

// An RSP_UD long frame: 68 L L 68 08 01 72, identification, manufacturer,
// version, medium, access number, status, signature, records, checksum, 16.
inline QByteArray RspUd(const QByteArray& ident, quint16 manufacturer, quint8 version, quint8 medium,
                        const QByteArray& records)
{
    QByteArray header = ident;
    header += char(manufacturer & 0xFF);
    header += char(manufacturer >> 8);
    header += char(version);
    header += char(medium);
    return LongFrame(0x72, header + Hex("2A 00 0000") + records);
}

// The answer of a meter with identification 78563412, manufacturer ABC, an
// energy and a volume flow record.
inline const QByteArray Meter1 = RspUd(Hex("78563412"), 0x0443, 1, 7, Hex("04 13 78563412 02 5A 3412"));

// The AES key of the encrypted wireless telegrams.
inline const QByteArray Key = Hex("000102030405060708090A0B0C0D0E0F");

// A wireless meter's full telegram after its link header (C field,
// manufacturer, address, version, device type): CI 7Ah, plain, with a
// volume, a flow temperature and an energy record.
inline QByteArray FullTelegram(const QByteArray& link)
{
    return link + Hex("7A 5A 00 00 00") + Hex("04 13 78563412 02 5A 3412 0C 06 78563412");
}

// What the same meter may send between two full telegrams.
struct TelegramBetween {
    const char* name;
    QByteArray body;
};

inline std::vector<TelegramBetween> TelegramsBetween(const QByteArray& link)
{
    const QByteArray address = link.mid(3, 4);
    const QByteArray manufacturer = link.mid(1, 2);
    const QByteArray versionAndType = link.mid(7, 2);
    return {
        {"the same telegram", FullTelegram(link)},
        {"a short telegram", link + Hex("7A 5B 00 00 00 04 13 79563412")},
        {"a short telegram with the long header",
         link + Hex("72") + address + manufacturer + versionAndType + Hex("5E 00 0000 2F2F 04 13 79563412")},
        {"fillers only", link + Hex("7A 5C 00 00 00 2F2F2F2F")},
        {"CI 8Dh with CI 90h", link + Hex("8D 20 5D 00000000 0000 90 0F 2F2F 04 13 78563412")},
        {"an encrypted telegram", link + Hex("7A 5D 00 10 05") + QByteArray(16, '\x55')},
    };
}

// The meter of the wireless list at the index.
inline TSlave_wMBus& Meter(int i)
{
    return *static_cast<TSlave_wMBus*>(List_Slave_wMBus.Items(i));
}

} // namespace mbustest
