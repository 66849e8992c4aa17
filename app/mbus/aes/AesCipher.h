#pragma once

// AES with 128-bit keys (ten rounds) on caller-owned buffers and streams:
// the block cipher, CBC decryption of a stream and the CMAC that the
// wireless telegram decoder uses to derive message keys. Nothing is kept
// between calls, so any thread may use it.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <stdexcept>

using TAESBuffer = std::array<std::uint8_t, 16>;
using TAESKey128 = std::array<std::uint8_t, 16>;
using TAESExpandedKey128 = std::array<std::uint32_t, 44>;

class EAESError : public std::runtime_error {
public:
    explicit EAESError(const QString& Message)
        : std::runtime_error(Message.toStdString())
    {
    }
};

// A seekable byte stream: what the stream routines read and write.
class TAesStream {
public:
    virtual ~TAesStream() = default;
    virtual qint64 Size() const = 0;
    virtual qint64 Position() const = 0;
    virtual void SetPosition(qint64 Position) = 0;
    // The bytes actually read or written.
    virtual qint64 Read(void* Buffer, qint64 Count) = 0;
    virtual qint64 Write(const void* Buffer, qint64 Count) = 0;
};

// A stream in memory; Capacity >= 0 lets it grow no further than that.
class TAesMemoryStream : public TAesStream {
public:
    explicit TAesMemoryStream(QByteArray Bytes = {}, qint64 Capacity = -1);
    qint64 Size() const override;
    qint64 Position() const override;
    void SetPosition(qint64 Position) override;
    qint64 Read(void* Buffer, qint64 Count) override;
    qint64 Write(const void* Buffer, qint64 Count) override;
    const QByteArray& Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
    qint64 capacity_;
    qint64 position_ = 0;
};

void Aes128EncryptKeySchedule(const TAESKey128& Key, TAESExpandedKey128& Schedule);
void AesInvertKeySchedule(TAESExpandedKey128& Schedule);
void Aes128DecryptKeySchedule(const TAESKey128& Key, TAESExpandedKey128& Schedule);
void Aes128EncryptBlock(const TAESBuffer& Input, const TAESExpandedKey128& Schedule, TAESBuffer& Output);
void Aes128DecryptBlock(const TAESBuffer& Input, const TAESExpandedKey128& Schedule, TAESBuffer& Output);

// CBC decryption of Count bytes from the source's position (Count 0: the
// whole source from its start). Raises EAESError when the length is not a
// whole number of blocks (nothing written) or a block cannot be read or
// written (the blocks before stay written).
void DecryptStreamCbc(TAesStream& Source, qint64 Count, const TAESExpandedKey128& Schedule, TAesStream& Dest,
                      const TAESBuffer& IV);
void Aes128DecryptStreamCbc(TAesStream& Source, qint64 Count, const TAESKey128& Key, TAesStream& Dest,
                            const TAESBuffer& IV);

void CmacSubkeys(const TAESExpandedKey128& Schedule, TAESBuffer& K1, TAESBuffer& K2);
// The CMAC of the stream's first Count bytes, whatever its position.
void CmacStream(TAesStream& Stream, qint64 Count, const TAESExpandedKey128& Schedule, TAESBuffer& Tag);
void Aes128CmacStream(TAesStream& Stream, qint64 Count, const TAESKey128& Key, TAESBuffer& Tag);
void CmacPadBlock(const TAESBuffer& Block, int Count, TAESBuffer& Output);
void XorBlock128(const TAESBuffer& A, const TAESBuffer& B, TAESBuffer& Output);
void ShiftBlockLeft1(const TAESBuffer& Block, TAESBuffer& Output);
