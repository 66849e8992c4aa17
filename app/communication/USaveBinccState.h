#pragma once

// Private to the image builder: its global state and the helpers its steps
// share for reading the project files and placing bytes into the images.

#include "app/communication/USaveBincc.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace platform {
class XmlDocument;
class XmlElement;
}

namespace savebin {

struct BuilderState {
    std::array<quint8, Bank1_Size> bank1{};
    TLoRaWAN_Block loRa;
    std::array<TLoRaWAN_Access_Entry, LoRa_Table_Entries> uplink{};
    std::array<TLoRaWAN_Access_Entry, LoRa_Table_Entries> downlink{};
    std::array<TSNMP_Trap_Entry, SNMP_Trap_Table_Entries> trapRead{};
    std::array<TSNMP_Trap_Entry, SNMP_Trap_Table_Entries> trapWrite{};
    quint32 trapReadCount = 0;
    quint32 trapWriteCount = 0;
    QByteArray bank1Buffer;
    QByteArray bank2Buffer;
};

BuilderState& State();

// Loads a project file with its root element's name, as the editors read
// it; false with `error` naming the file when it cannot be read whole.
bool LoadProjectFile(const QString& path, const QString& rootName, platform::XmlDocument& doc, QString& error);

// Whole-number reads with the builder's fallbacks: a missing element or
// attribute, and a text that is not a number, give the fallback. A table's
// attribute is read as the table's checks read the number typed
// (Typed_Int64: also "x" before hexadecimal digits), so that what passes a
// check is built as the same number.
qint64 ElementNumber(const platform::XmlElement& root, const QString& name, qint64 fallback);
qint64 AttributeNumber(const platform::XmlElement& row, const QString& name, qint64 fallback);
// The payload size of "ParGen.xml" as the image takes it; the image keeps it
// in one byte, and the check before the build refuses a size past it.
qint64 LoRa_Payload_Size_Number(const platform::XmlElement& root);
constexpr qint64 Largest_Payload_Size = 255;

// Bytes of a text field: the low 8 bits of each UTF-16 code unit, the rest of
// the field zero, never more than the field holds.
void StoreText(quint8* field, int size, const QString& text);

// Little-endian placement into a byte buffer.
void Put8(quint8* at, quint8 value);
void Put16(quint8* at, quint16 value);
void Put32(quint8* at, quint32 value);
quint32 Get32(const quint8* at);

} // namespace savebin
