// Bytes decrypted and authenticated by the AES routines: the input's first
// sixteen bytes are the key, the next sixteen the IV, then a count byte and
// a position byte; the rest is the source. A length that is not whole
// blocks must be refused before anything is written; encrypting the blocks
// written must give the source back.

#include "fuzz/FuzzSupport.h"

#include "app/mbus/aes/AesCipher.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 34)
        return 0;
    TAESKey128 key{};
    TAESBuffer iv{};
    std::copy(data, data + 16, key.begin());
    std::copy(data + 16, data + 32, iv.begin());
    const int count = data[32];
    const int position = data[33];
    const QByteArray bytes = fuzz::Bytes(data + 34, size - 34);

    TAesMemoryStream source(bytes);
    source.SetPosition(position);
    TAesMemoryStream dest;
    const qint64 start = count == 0 ? 0 : qMin<qint64>(position, bytes.size());
    try {
        Aes128DecryptStreamCbc(source, count, key, dest, iv);
    } catch (const EAESError&) {
        if (dest.Size() != 0)
            std::abort();
        return 0;
    }
    // CBC encryption of what was written gives the source's blocks back.
    TAESExpandedKey128 schedule;
    Aes128EncryptKeySchedule(key, schedule);
    TAESBuffer chain = iv;
    const QByteArray& plain = dest.Bytes();
    for (qint64 i = 0; i + 16 <= plain.size(); i += 16) {
        TAESBuffer block{};
        for (int k = 0; k < 16; ++k)
            block[size_t(k)] = quint8(plain[i + k]) ^ chain[size_t(k)];
        Aes128EncryptBlock(block, schedule, chain);
        for (int k = 0; k < 16; ++k)
            if (quint8(bytes[start + i + k]) != chain[size_t(k)])
                std::abort();
    }
    TAesMemoryStream message(bytes);
    TAESBuffer tag{};
    Aes128CmacStream(message, count, key, tag);
    return 0;
}
