#pragma once

// The records of an .xls workbook stream (BIFF5 and BIFF8): a record is its
// type and its data, together with the data of the CONTINUE records that
// follow it. A cursor reads the little-endian fields and strings of one
// record; reading past its end raises BiffFault, never reads outside it.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::office {

// A record that does not hold what its type promises.
struct BiffFault {
    QString Reason;
};

struct BiffRecord {
    uint16_t Type = 0;
    qsizetype Offset = 0; // of its header in the stream
    // The record's data, then each CONTINUE record's data.
    std::vector<QByteArrayView> Segments;
};

class BiffStream {
public:
    explicit BiffStream(const QByteArray& Data) : data_(Data) {}
    // Moves to the record whose header starts at Offset.
    void Seek(qsizetype Offset) { pos_ = Offset; }
    qsizetype Position() const { return pos_; }
    // The next record, or false at the end of the stream; a record cut
    // short raises BiffFault.
    bool Next(BiffRecord& Record);

private:
    const QByteArray& data_;
    qsizetype pos_ = 0;
};

// The little-endian IEEE double in 8 bytes.
double BiffDouble(const uint8_t* Bytes);

// 8-bit text of a BIFF5 workbook in its code page.
using BiffByteText = std::function<QString(const QByteArray&)>;

class BiffCursor {
public:
    explicit BiffCursor(const BiffRecord& Record) : segs_(Record.Segments) {}

    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    double F64();
    void Skip(qint64 Bytes);
    qint64 Remaining() const;
    bool AtEnd() { return available() == 0; }

    // BIFF8 texts: Count characters after an option byte (16-bit
    // characters, rich-text runs and phonetic data announced by it). Rich
    // texts skip their runs and phonetic data. Where the characters go on
    // in a CONTINUE record, that record starts with a new option byte.
    QString Biff8Chars(uint16_t Count, bool Rich);
    // A BIFF8 text with a 16-bit length (Wide) or an 8-bit one.
    QString Biff8String(bool Wide, bool Rich = false);
    // A BIFF5 text: a 16-bit (Wide) or 8-bit length, then code-page bytes.
    QString Biff5String(bool Wide, const BiffByteText& Decode);

private:
    // Bytes that can be taken from the current segment, moving to the next
    // one when this is spent.
    qsizetype available();
    void take(void* Out, qsizetype Bytes);

    const std::vector<QByteArrayView>& segs_;
    size_t seg_ = 0;
    qsizetype pos_ = 0;
};

} // namespace platform::office
