#include "platform/office/workbook/xls/BiffRecords.h"

#include <cstring>

namespace platform::office {

namespace {

constexpr uint16_t biffContinue = 0x003C;

uint16_t headerWord(const QByteArray& Data, qsizetype At)
{
    return uint16_t(uint8_t(Data[At]) | (uint8_t(Data[At + 1]) << 8));
}

[[noreturn]] void recordTooShort() { throw BiffFault{QStringLiteral("a record is shorter than its content")}; }

} // namespace

bool BiffStream::Next(BiffRecord& Record)
{
    if (pos_ + 4 > data_.size())
        return false;
    Record.Type = headerWord(data_, pos_);
    Record.Offset = pos_;
    Record.Segments.clear();
    do {
        const qsizetype length = headerWord(data_, pos_ + 2);
        if (pos_ + 4 + length > data_.size())
            throw BiffFault{QStringLiteral("the workbook stream ends inside a record")};
        Record.Segments.emplace_back(data_.constData() + pos_ + 4, length);
        pos_ += 4 + length;
    } while (pos_ + 4 <= data_.size() && headerWord(data_, pos_) == biffContinue);
    return true;
}

qsizetype BiffCursor::available()
{
    while (seg_ < segs_.size() && pos_ >= segs_[seg_].size()) {
        ++seg_;
        pos_ = 0;
    }
    return seg_ < segs_.size() ? segs_[seg_].size() - pos_ : 0;
}

void BiffCursor::take(void* Out, qsizetype Bytes)
{
    auto* out = static_cast<char*>(Out);
    while (Bytes > 0) {
        const qsizetype n = std::min(available(), Bytes);
        if (n == 0)
            recordTooShort();
        std::memcpy(out, segs_[seg_].data() + pos_, size_t(n));
        out += n;
        pos_ += n;
        Bytes -= n;
    }
}

uint8_t BiffCursor::U8()
{
    uint8_t b = 0;
    take(&b, 1);
    return b;
}

uint16_t BiffCursor::U16()
{
    uint8_t b[2];
    take(b, 2);
    return uint16_t(b[0] | (b[1] << 8));
}

uint32_t BiffCursor::U32()
{
    uint8_t b[4];
    take(b, 4);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

double BiffDouble(const uint8_t* Bytes)
{
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | Bytes[i];
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

double BiffCursor::F64()
{
    uint8_t b[8];
    take(b, 8);
    return BiffDouble(b);
}

void BiffCursor::Skip(qint64 Bytes)
{
    while (Bytes > 0) {
        const qsizetype n = qsizetype(std::min<qint64>(available(), Bytes));
        if (n == 0)
            recordTooShort();
        pos_ += n;
        Bytes -= n;
    }
}

qint64 BiffCursor::Remaining() const
{
    qint64 n = 0;
    for (size_t i = seg_; i < segs_.size(); ++i)
        n += segs_[i].size() - (i == seg_ ? pos_ : 0);
    return n;
}

QString BiffCursor::Biff8Chars(uint16_t Count, bool Rich)
{
    const uint8_t options = U8();
    const uint16_t runs = Rich && (options & 0x08) ? U16() : 0;
    const uint32_t phonetic = Rich && (options & 0x04) ? U32() : 0;
    bool wide = options & 0x01;
    QString text;
    text.reserve(Count);
    while (text.size() < Count) {
        if (seg_ >= segs_.size())
            recordTooShort();
        if (pos_ >= segs_[seg_].size()) {
            // The characters go on in the next CONTINUE record, which starts
            // with an option byte of its own.
            ++seg_;
            pos_ = 0;
            wide = U8() & 0x01;
            continue;
        }
        const qsizetype n = segs_[seg_].size() - pos_;
        const qsizetype chars = std::min<qsizetype>(Count - text.size(), wide ? n / 2 : n);
        if (chars == 0)
            recordTooShort();
        const char* at = segs_[seg_].data() + pos_;
        for (qsizetype i = 0; i < chars; ++i)
            text += wide ? QChar(char16_t(uint8_t(at[2 * i]) | (uint8_t(at[2 * i + 1]) << 8))) : QChar(uint8_t(at[i]));
        pos_ += wide ? 2 * chars : chars;
    }
    Skip(qint64(runs) * 4 + phonetic);
    return text;
}

QString BiffCursor::Biff8String(bool Wide, bool Rich)
{
    const uint16_t count = Wide ? U16() : U8();
    if (count == 0 && AtEnd())
        return QString(); // an empty text may leave out its option byte
    return Biff8Chars(count, Rich);
}

QString BiffCursor::Biff5String(bool Wide, const BiffByteText& Decode)
{
    const uint16_t count = Wide ? U16() : U8();
    QByteArray bytes(count, '\0');
    take(bytes.data(), count);
    return Decode(bytes);
}

} // namespace platform::office
