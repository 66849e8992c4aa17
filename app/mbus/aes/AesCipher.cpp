/*
 * Implements AES-128 on 16-byte blocks, with CBC decryption and a CMAC on top, both fed from
 * seekable streams. The lookup tables are built at compile time from the field arithmetic below,
 * and the block functions combine S-box, row shift and column mix into table lookups. A key is
 * first expanded into 44 words, and encryption and decryption need different schedules from the
 * same key. CBC decryption uses the inverse cipher, while CMAC uses only the forward one. The only
 * shared state is constant; stream positions belong to the caller's stream objects.
 */
#include "app/mbus/aes/AesCipher.h"

#include <algorithm>
#include <cstring>

// ---------------------------------------------------------------- tables

namespace {

using u8 = std::uint8_t;
using u32 = std::uint32_t;

// Doubles an element of GF(2^8). When the top bit is shifted out, the result is reduced with 0x1B:
// 0x80 becomes 0x100, then 0x11B, and the cast leaves 0x1B.
constexpr u8 xtime(u8 a)
{
    return u8((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
}

// Shift-and-add multiplication in which addition is XOR. For 0x80 times 3, r takes 0x80, a doubles
// to 0x1B, and r ends as 0x9B.
constexpr u8 gmul(u8 a, u8 b)
{
    u8 r = 0;
    while (b) {
        if (b & 1)
            r ^= a;
        a = xtime(a);
        b >>= 1;
    }
    return r;
}

constexpr u8 ginverse(u8 a)
{
    // Zero has no inverse, and the AES S-box defines it as mapping to zero at this step.
    if (a == 0)
        return 0;
    // a^254 is the multiplicative inverse in GF(2^8).
    u8 r = 1;
    u8 p = a;
    // Square-and-multiply: 254 has every bit but the lowest set, so r collects a^2, a^4 and so on
    // up to a^128, whose exponents add up to 254.
    for (int e = 254; e; e >>= 1) {
        if (e & 1)
            r = gmul(r, p);
        p = gmul(p, p);
    }
    return r;
}

constexpr u8 rotl8(u8 x, int n)
{
    return u8((x << n) | (x >> (8 - n)));
}

// n must be 1 to 31, because a shift by 32 is undefined for a 32-bit value. That is why makeTables
// handles k = 0 separately.
constexpr u32 ror32(u32 x, int n)
{
    return (x >> n) | (x << (32 - n));
}

// te and td merge the S-box (or its inverse) with the column mix. Table k holds table 0 rotated
// right by k bytes, one table for each byte position in a column.
struct Tables {
    u8 sbox[256]{};
    u8 inv[256]{};
    u32 te[4][256]{};
    u32 td[4][256]{};
};

constexpr Tables makeTables()
{
    Tables t{};
    for (int i = 0; i < 256; ++i) {
        const u8 b = ginverse(u8(i));
        // The affine step of the S-box. For i = 1 the inverse is 1, the rotations XOR to 0x1F, and
        // 0x63 turns that into 0x7C.
        const u8 s = u8(b ^ rotl8(b, 1) ^ rotl8(b, 2) ^ rotl8(b, 3) ^ rotl8(b, 4) ^ 0x63);
        t.sbox[i] = s;
        t.inv[s] = u8(i);
    }
    // This needs a second loop: inv is filled in S-box order, so inv[i] is only certain to be set
    // once the first loop has finished.
    for (int i = 0; i < 256; ++i) {
        const u8 s = t.sbox[i];
        const u32 e = (u32(gmul(s, 2)) << 24) | (u32(s) << 16) | (u32(s) << 8) | u32(gmul(s, 3));
        const u8 v = t.inv[i];
        const u32 d = (u32(gmul(v, 14)) << 24) | (u32(gmul(v, 9)) << 16) | (u32(gmul(v, 13)) << 8) | u32(gmul(v, 11));
        for (int k = 0; k < 4; ++k) {
            t.te[k][i] = k ? ror32(e, 8 * k) : e;
            t.td[k][i] = k ? ror32(d, 8 * k) : d;
        }
    }
    return t;
}

constexpr Tables T = makeTables();
// Successive doublings in GF(2^8), one for each of the ten rounds. After 0x80 the reduction gives
// 0x1B, then 0x36.
constexpr u8 Rcon[10] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1B, 0x36};

// The first byte becomes the most significant one whatever the host's byte order. The table layout
// and the byte picks in the rounds depend on this.
u32 loadWord(const u8* p)
{
    return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]);
}

void storeWord(u32 w, u8* p)
{
    p[0] = u8(w >> 24);
    p[1] = u8(w >> 16);
    p[2] = u8(w >> 8);
    p[3] = u8(w);
}

u32 subWord(u32 w)
{
    return (u32(T.sbox[w >> 24]) << 24) | (u32(T.sbox[(w >> 16) & 0xFF]) << 16) | (u32(T.sbox[(w >> 8) & 0xFF]) << 8)
        | u32(T.sbox[w & 0xFF]);
}

u32 invMixColumn(u32 w)
{
    // Td of the S-box value undoes the S-box and leaves InvMixColumns alone.
    return T.td[0][T.sbox[w >> 24]] ^ T.td[1][T.sbox[(w >> 16) & 0xFF]] ^ T.td[2][T.sbox[(w >> 8) & 0xFF]]
        ^ T.td[3][T.sbox[w & 0xFF]];
}

} // namespace

// ---------------------------------------------------------------- key schedules and blocks

void Aes128EncryptKeySchedule(const TAESKey128& Key, TAESExpandedKey128& Schedule)
{
    for (int i = 0; i < 4; ++i)
        Schedule[i] = loadWord(Key.data() + 4 * i);
    // Each word is the one four places back XORed with its predecessor. Every fourth word first
    // rotates and substitutes that predecessor and adds a round constant; i runs to 40 there, so
    // the Rcon index runs from 0 to 9.
    for (int i = 4; i < 44; ++i) {
        u32 w = Schedule[i - 1];
        if (i % 4 == 0)
            w = subWord((w << 8) | (w >> 24)) ^ (u32(Rcon[i / 4 - 1]) << 24);
        Schedule[i] = Schedule[i - 4] ^ w;
    }
}

void AesInvertKeySchedule(TAESExpandedKey128& Schedule)
{
    // Only the words of rounds 1 to 9 are transformed, because the first and last round keys are
    // applied without a column mix. The order of the words stays, so decryption walks the schedule
    // backwards. Running this twice on one schedule would spoil it.
    for (int i = 4; i < 40; ++i)
        Schedule[i] = invMixColumn(Schedule[i]);
}

void Aes128DecryptKeySchedule(const TAESKey128& Key, TAESExpandedKey128& Schedule)
{
    Aes128EncryptKeySchedule(Key, Schedule);
    AesInvertKeySchedule(Schedule);
}

// Expects the schedule from Aes128EncryptKeySchedule. The input is loaded completely before
// anything is stored, so Input and Output may be the same block, as CmacStream has it.
void Aes128EncryptBlock(const TAESBuffer& Input, const TAESExpandedKey128& Schedule, TAESBuffer& Output)
{
    const u32* rk = Schedule.data();
    u32 s0 = loadWord(&Input[0]) ^ rk[0];
    u32 s1 = loadWord(&Input[4]) ^ rk[1];
    u32 s2 = loadWord(&Input[8]) ^ rk[2];
    u32 s3 = loadWord(&Input[12]) ^ rk[3];
    for (int r = 1; r < 10; ++r) {
        rk += 4;
        // The row shift lies in the choice of source words: each new column takes its bytes from
        // four successive old columns. All four results go to temporaries because each one still
        // needs the old s0 to s3.
        const u32 t0 = T.te[0][s0 >> 24] ^ T.te[1][(s1 >> 16) & 0xFF] ^ T.te[2][(s2 >> 8) & 0xFF] ^ T.te[3][s3 & 0xFF] ^ rk[0];
        const u32 t1 = T.te[0][s1 >> 24] ^ T.te[1][(s2 >> 16) & 0xFF] ^ T.te[2][(s3 >> 8) & 0xFF] ^ T.te[3][s0 & 0xFF] ^ rk[1];
        const u32 t2 = T.te[0][s2 >> 24] ^ T.te[1][(s3 >> 16) & 0xFF] ^ T.te[2][(s0 >> 8) & 0xFF] ^ T.te[3][s1 & 0xFF] ^ rk[2];
        const u32 t3 = T.te[0][s3 >> 24] ^ T.te[1][(s0 >> 16) & 0xFF] ^ T.te[2][(s1 >> 8) & 0xFF] ^ T.te[3][s2 & 0xFF] ^ rk[3];
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    rk += 4;
    // The final round has no column mix, so it uses the plain S-box instead of the te tables.
    const auto last = [&](u32 a, u32 b, u32 c, u32 d, u32 k) {
        return ((u32(T.sbox[a >> 24]) << 24) | (u32(T.sbox[(b >> 16) & 0xFF]) << 16) | (u32(T.sbox[(c >> 8) & 0xFF]) << 8)
                | u32(T.sbox[d & 0xFF]))
            ^ k;
    };
    storeWord(last(s0, s1, s2, s3, rk[0]), &Output[0]);
    storeWord(last(s1, s2, s3, s0, rk[1]), &Output[4]);
    storeWord(last(s2, s3, s0, s1, rk[2]), &Output[8]);
    storeWord(last(s3, s0, s1, s2, rk[3]), &Output[12]);
}

void Aes128DecryptBlock(const TAESBuffer& Input, const TAESExpandedKey128& Schedule, TAESBuffer& Output)
{
    // Starts at the last round key, words 40 to 43, and steps back four words a round. The
    // schedule must come from Aes128DecryptKeySchedule, since the td lookups expect transformed
    // keys for the middle rounds.
    const u32* rk = Schedule.data() + 40;
    u32 s0 = loadWord(&Input[0]) ^ rk[0];
    u32 s1 = loadWord(&Input[4]) ^ rk[1];
    u32 s2 = loadWord(&Input[8]) ^ rk[2];
    u32 s3 = loadWord(&Input[12]) ^ rk[3];
    for (int r = 1; r < 10; ++r) {
        rk -= 4;
        const u32 t0 = T.td[0][s0 >> 24] ^ T.td[1][(s3 >> 16) & 0xFF] ^ T.td[2][(s2 >> 8) & 0xFF] ^ T.td[3][s1 & 0xFF] ^ rk[0];
        const u32 t1 = T.td[0][s1 >> 24] ^ T.td[1][(s0 >> 16) & 0xFF] ^ T.td[2][(s3 >> 8) & 0xFF] ^ T.td[3][s2 & 0xFF] ^ rk[1];
        const u32 t2 = T.td[0][s2 >> 24] ^ T.td[1][(s1 >> 16) & 0xFF] ^ T.td[2][(s0 >> 8) & 0xFF] ^ T.td[3][s3 & 0xFF] ^ rk[2];
        const u32 t3 = T.td[0][s3 >> 24] ^ T.td[1][(s2 >> 16) & 0xFF] ^ T.td[2][(s1 >> 8) & 0xFF] ^ T.td[3][s0 & 0xFF] ^ rk[3];
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    rk -= 4;
    const auto last = [&](u32 a, u32 b, u32 c, u32 d, u32 k) {
        return ((u32(T.inv[a >> 24]) << 24) | (u32(T.inv[(b >> 16) & 0xFF]) << 16) | (u32(T.inv[(c >> 8) & 0xFF]) << 8)
                | u32(T.inv[d & 0xFF]))
            ^ k;
    };
    storeWord(last(s0, s3, s2, s1, rk[0]), &Output[0]);
    storeWord(last(s1, s0, s3, s2, rk[1]), &Output[4]);
    storeWord(last(s2, s1, s0, s3, rk[2]), &Output[8]);
    storeWord(last(s3, s2, s1, s0, rk[3]), &Output[12]);
}

// ---------------------------------------------------------------- streams

TAesMemoryStream::TAesMemoryStream(QByteArray Bytes, qint64 Capacity)
    : bytes_(std::move(Bytes))
    , capacity_(Capacity)
{
}

qint64 TAesMemoryStream::Size() const
{
    return bytes_.size();
}

qint64 TAesMemoryStream::Position() const
{
    return position_;
}

void TAesMemoryStream::SetPosition(qint64 Position)
{
    // A position past the end is accepted: Read then returns 0, and a Write fills the gap with
    // zero bytes.
    position_ = std::max<qint64>(0, Position);
}

qint64 TAesMemoryStream::Read(void* Buffer, qint64 Count)
{
    // Cuts the count to what is left. With 20 bytes held and position 16, asking for 16 yields 4;
    // past the end the difference is negative and becomes 0.
    const qint64 n = std::clamp<qint64>(bytes_.size() - position_, 0, std::max<qint64>(0, Count));
    if (n > 0)
        std::memcpy(Buffer, bytes_.constData() + position_, size_t(n));
    position_ += n;
    return n;
}

qint64 TAesMemoryStream::Write(const void* Buffer, qint64 Count)
{
    qint64 n = std::max<qint64>(0, Count);
    // With capacity 20 and position 16, a 16-byte write stores only 4 bytes, which
    // DecryptStreamCbc takes as a write error.
    if (capacity_ >= 0)
        n = std::clamp<qint64>(capacity_ - position_, 0, n);
    if (n == 0)
        return 0;
    if (position_ + n > bytes_.size()) {
        // Room grows by doubling, so that a stream written block by block
        // is not copied for every block.
        if (position_ + n > bytes_.capacity())
            bytes_.reserve(std::max<qint64>(position_ + n, 2 * bytes_.capacity()));
        bytes_.resize(position_ + n, '\0');
    }
    std::memcpy(bytes_.data() + position_, Buffer, size_t(n));
    position_ += n;
    return n;
}

// ---------------------------------------------------------------- CBC

void DecryptStreamCbc(TAesStream& Source, qint64 Count, const TAESExpandedKey128& Schedule, TAesStream& Dest,
                      const TAESBuffer& IV)
{
    qint64 size;
    if (Count == 0) {
        Source.SetPosition(0);
        size = Source.Size();
    } else {
        // A Count beyond the end is cut to the bytes left, so the block-length check below applies
        // to the shortened size.
        size = std::min(Count, std::max<qint64>(0, Source.Size() - Source.Position()));
    }
    if (size == 0)
        return;
    if (size % 16 != 0)
        throw EAESError(QStringLiteral("Invalid buffer size for decryption"));
    TAESBuffer chain = IV;
    TAESBuffer in{};
    TAESBuffer out{};
    for (; size >= 16; size -= 16) {
        if (Source.Read(in.data(), 16) < 16)
            throw EAESError(QStringLiteral("Stream read error"));
        Aes128DecryptBlock(in, Schedule, out);
        XorBlock128(out, chain, out);
        if (Dest.Write(out.data(), 16) < 16)
            throw EAESError(QStringLiteral("Stream write error"));
        // The next block is XORed with this block's ciphertext, not its plaintext, which is why in
        // and out are separate buffers.
        chain = in;
    }
}

void Aes128DecryptStreamCbc(TAesStream& Source, qint64 Count, const TAESKey128& Key, TAesStream& Dest,
                            const TAESBuffer& IV)
{
    TAESExpandedKey128 schedule;
    Aes128DecryptKeySchedule(Key, schedule);
    DecryptStreamCbc(Source, Count, schedule, Dest, IV);
}

// ---------------------------------------------------------------- CMAC

void XorBlock128(const TAESBuffer& A, const TAESBuffer& B, TAESBuffer& Output)
{
    for (int i = 0; i < 16; ++i)
        Output[i] = u8(A[i] ^ B[i]);
}

// Treats the block as one 128-bit number with byte 0 most significant. The top bit is dropped, so
// CmacSubkeys tests it in the unshifted block.
void ShiftBlockLeft1(const TAESBuffer& Block, TAESBuffer& Output)
{
    TAESBuffer r{};
    for (int i = 0; i < 16; ++i)
        r[i] = u8((Block[i] << 1) | (i < 15 ? Block[i + 1] >> 7 : 0));
    Output = r;
}

void CmacPadBlock(const TAESBuffer& Block, int Count, TAESBuffer& Output)
{
    TAESBuffer r{};
    // At most 15 data bytes are kept, so the 0x80 marker always has room; the rest stays zero.
    const int n = std::clamp(Count, 0, 15);
    std::copy(Block.begin(), Block.begin() + n, r.begin());
    r[n] = 0x80;
    Output = r;
}

void CmacSubkeys(const TAESExpandedKey128& Schedule, TAESBuffer& K1, TAESBuffer& K2)
{
    TAESBuffer l{};
    Aes128EncryptBlock(TAESBuffer{}, Schedule, l);
    ShiftBlockLeft1(l, K1);
    // Doubling in GF(2^128): if a bit was shifted out, 0x87 is folded into the last byte. K2 is K1
    // doubled the same way.
    if (l[0] & 0x80)
        K1[15] ^= 0x87;
    ShiftBlockLeft1(K1, K2);
    if (K1[0] & 0x80)
        K2[15] ^= 0x87;
}

void CmacStream(TAesStream& Stream, qint64 Count, const TAESExpandedKey128& Schedule, TAESBuffer& Tag)
{
    TAESBuffer k1, k2;
    CmacSubkeys(Schedule, k1, k2);
    const qint64 count = std::max<qint64>(0, Count);
    // An empty message still counts as one block, fully padded. 20 bytes give n = 2 with 4 bytes
    // in the last block; 32 give n = 2 with a complete one.
    const qint64 n = count == 0 ? 1 : (count + 15) / 16;
    const bool complete = count > 0 && count % 16 == 0;
    TAESBuffer last{};
    // The last block is read first and masked with k1 if complete or k2 if padded, then the stream
    // is rewound for the blocks before it.
    Stream.SetPosition(16 * (n - 1));
    Stream.Read(last.data(), complete ? 16 : count % 16);
    if (complete) {
        XorBlock128(last, k1, last);
    } else {
        CmacPadBlock(last, int(count % 16), last);
        XorBlock128(last, k2, last);
    }
    TAESBuffer x{};
    TAESBuffer block{};
    Stream.SetPosition(0);
    for (qint64 i = 0; i + 1 < n; ++i) {
        block.fill(0);
        Stream.Read(block.data(), 16);
        XorBlock128(x, block, x);
        Aes128EncryptBlock(x, Schedule, x);
    }
    XorBlock128(x, last, x);
    Aes128EncryptBlock(x, Schedule, Tag);
}

void Aes128CmacStream(TAesStream& Stream, qint64 Count, const TAESKey128& Key, TAESBuffer& Tag)
{
    TAESExpandedKey128 schedule;
    Aes128EncryptKeySchedule(Key, schedule);
    CmacStream(Stream, Count, schedule, Tag);
}
