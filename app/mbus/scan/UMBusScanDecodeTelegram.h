#pragma once

// The decoder of received wireless M-Bus telegrams: it finds or adds the
// meter in List_Slave_wMBus, decrypts a telegram of security mode 5 or 7
// with the meter's key and decodes its data records.
//
// A datagram is read only inside its bytes: one too short for the link
// header, the CI field and the signal byte is ignored; a header that runs
// past the datagram leaves the meter encrypted without variables; an
// encrypted part that runs past it is not decrypted.

#include "app/mbus/scan/UMBusScanDecode.h"

#include <QByteArray>
#include <QString>

class QDateTime;

// The index of the first meter of List_Slave_wMBus with this application
// layer identity, or -1. The caller holds the list's lock.
int Find_wMBus_Slave(quint16 Manufacturer, quint32 Address, quint8 DeviceType, quint8 Version);

// The bytes of a text of hexadecimal digit pairs, one per pair; a pair that
// is not hexadecimal gives 0 and an odd last digit is dropped.
QByteArray HexStr_To_Bytes(const QString& Text);

// The signal strength of a telegram's last byte for the module.
qint8 Telegram_RSSI(TRadioModule Module, quint8 Last);

// What decoding one datagram did to the list.
struct TTelegramResult {
    int Index = -1; // the meter's index; -1 when the datagram was ignored
    bool Stored = false; // its time, signal and variables were replaced
};

// Decodes one datagram (telegram and signal byte) into List_Slave_wMBus,
// under the list's lock.
TTelegramResult Decode_wMBus_Datagram(const QByteArray& Datagram, TRadioModule Module, const QDateTime& When);

// Days since 30 December 1899, the fraction the time of day.
double DateTime_To_Days(const QDateTime& When);
