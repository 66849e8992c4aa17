// The AES-128 routines against the published example vectors and, over
// random keys, IVs and lengths, against libcrypto.

#include "app/mbus/aes/AesCipher.h"
#include "tests/app/mbus/MBusTestHelpers.h"
#include "tests/app/mbus/aes/OpenSslPeer.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using mbustest::Hex;

// Checks the block, CBC and CMAC routines against fixed hex vectors and against results from
// aespeer. Hex texts become 16-byte buffers through Block, and results return through BlockBytes
// for comparison. The block routines need a key schedule expanded beforehand, one for encrypting
// and another for decrypting, while the Aes128 stream routines take the key itself. The stream
// tests vary position, size and capacity of a memory stream to reach the limits and errors.
TAESBuffer Block(const QByteArray& bytes)
{
    TAESBuffer b{};
    // Copies 16 bytes at most: a longer input loses its tail, and a shorter one keeps the zeros
    // set above, so 5 bytes are followed by eleven zeros.
    std::copy(bytes.begin(), bytes.begin() + qMin<qsizetype>(16, bytes.size()), b.begin());
    return b;
}

QByteArray BlockBytes(const TAESBuffer& b)
{
    // The length is given because a block may contain zero bytes, at which a plain C string would
    // end.
    return QByteArray(reinterpret_cast<const char*>(b.data()), 16);
}

const char* const RfcKey = "2b7e151628aed2a6abf7158809cf4f3c";
const char* const RfcMessage = "6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51"
                               "30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710";

TEST(AesCipherTest, BlocksReproduceTheStandardExamplesBothWays)
{
    const struct {
        const char *key, *plain, *cipher;
    } cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    };
    for (const auto& c : cases) {
        const TAESBuffer key = Block(Hex(c.key));
        TAESExpandedKey128 enc, dec;
        // The two directions use different schedules, so each block call below must get the one
        // made for it.
        Aes128EncryptKeySchedule(key, enc);
        Aes128DecryptKeySchedule(key, dec);
        TAESBuffer out{};
        Aes128EncryptBlock(Block(Hex(c.plain)), enc, out);
        EXPECT_EQ(BlockBytes(out).toHex(), QByteArray(c.cipher)) << c.key;
        Aes128DecryptBlock(Block(Hex(c.cipher)), dec, out);
        EXPECT_EQ(BlockBytes(out).toHex(), QByteArray(c.plain)) << c.key;
    }
    // The last round key of the first example's schedule.
    TAESExpandedKey128 enc;
    Aes128EncryptKeySchedule(Block(Hex(RfcKey)), enc);
    // AES-128 has 11 round keys of four words, so index 43 is the last of 44. Each word builds on
    // earlier ones, so a mistake along the chain shows up here.
    EXPECT_EQ(enc[43], 0xb6630ca6u);
}

TEST(AesCipherTest, CbcDecryptsTheFourExampleBlocks)
{
    TAesMemoryStream source(Hex("7649abac8119b246cee98e9b12e9197d 5086cb9b507219ee95db113a917678b2"
                                "73bed6b8e3c1743b7116e69e22229516 3ff1caa1681fac09120eca307586e1a7"));
    TAesMemoryStream dest;
    // Count 0 reads the whole 64-byte source. From the second block on, the preceding cipher block
    // takes the place of the IV, so four blocks also test the chaining.
    Aes128DecryptStreamCbc(source, 0, Block(Hex(RfcKey)), dest, Block(Hex("000102030405060708090a0b0c0d0e0f")));
    EXPECT_EQ(dest.Bytes(), Hex(RfcMessage));
}

TEST(AesCipherTest, CbcCountsAndErrors)
{
    const TAESBuffer key = Block(Hex(RfcKey));
    const TAESBuffer iv{};
    const QByteArray plain = Hex(RfcMessage);
    const QByteArray cipher = aespeer::Cipher(Hex(RfcKey), QByteArray(16, '\0'), plain, true);

    {   // Count 0 takes the whole source from its start, wherever it stood.
        TAesMemoryStream source(cipher.left(32));
        // Position 16 would skip the first block if it were respected; the expected text still
        // begins with block one.
        source.SetPosition(16);
        TAesMemoryStream dest;
        Aes128DecryptStreamCbc(source, 0, key, dest, iv);
        EXPECT_EQ(dest.Bytes(), plain.left(32));
    }
    {   // A count is cut to what is left after the position.
        TAesMemoryStream source(cipher);
        // Of 64 bytes, 16 are left after position 48, so the request for 32 yields a single block.
        source.SetPosition(48);
        TAesMemoryStream dest;
        // Decrypting from the middle needs the cipher block just before the position as IV: bytes
        // 32 to 47 for the block at 48.
        Aes128DecryptStreamCbc(source, 32, key, dest, Block(cipher.mid(32, 16)));
        EXPECT_EQ(dest.Bytes(), plain.mid(48, 16));
    }
    {   // Not a whole number of blocks: the error, nothing written.
        TAesMemoryStream source(cipher);
        TAesMemoryStream dest;
        try {
            // 20 is one block and 4 bytes. The empty destination shows that the length is refused
            // before the first block is written.
            Aes128DecryptStreamCbc(source, 20, key, dest, iv);
            ADD_FAILURE() << "no error";
        } catch (const EAESError& e) {
            EXPECT_STREQ(e.what(), "Invalid buffer size for decryption");
        }
        EXPECT_EQ(dest.Size(), 0);
    }
    {   // A destination that takes one block: that block stays, then the error.
        TAesMemoryStream source(cipher);
        // The second argument limits the stream to 16 bytes, so of the two blocks the first fits
        // and the second write fails.
        TAesMemoryStream dest({}, 16);
        try {
            Aes128DecryptStreamCbc(source, 32, key, dest, iv);
            ADD_FAILURE() << "no error";
        } catch (const EAESError& e) {
            EXPECT_STREQ(e.what(), "Stream write error");
        }
        EXPECT_EQ(dest.Bytes(), plain.left(16));
    }
}

// A stream that claims more bytes than it hands out.
class ShortStream : public TAesMemoryStream {
public:
    using TAesMemoryStream::TAesMemoryStream;
    // Count 0 takes the length from Size(). With 16 real bytes it reports 32, so a second block is
    // expected and its read comes up short.
    qint64 Size() const override { return TAesMemoryStream::Size() + 16; }
};

TEST(AesCipherTest, ShortSourceIsAReadError)
{
    ShortStream source(QByteArray(16, '\x11'));
    TAesMemoryStream dest;
    try {
        Aes128DecryptStreamCbc(source, 0, TAESKey128{}, dest, TAESBuffer{});
        ADD_FAILURE() << "no error";
    } catch (const EAESError& e) {
        EXPECT_STREQ(e.what(), "Stream read error");
    }
    EXPECT_EQ(dest.Size(), 16); // the block before the short read stays
}

TEST(AesCipherTest, CmacReproducesTheFourExamplesAndItsSubkeys)
{
    TAESExpandedKey128 enc;
    Aes128EncryptKeySchedule(Block(Hex(RfcKey)), enc);
    TAESBuffer k1, k2;
    CmacSubkeys(enc, k1, k2);
    // K2 is K1 shifted left by one bit. K1 starts with fb, so its top bit is set and the last byte
    // is also XORed with 87: de shifted gives bc, and bc XOR 87 is 3b.
    EXPECT_EQ(BlockBytes(k1).toHex(), QByteArray("fbeed618357133667c85e08f7236a8de"));
    EXPECT_EQ(BlockBytes(k2).toHex(), QByteArray("f7ddac306ae266ccf90bc11ee46d513b"));

    const struct {
        int count;
        const char* tag;
    } cases[] = {
        {0, "bb1d6929e95937287fa37d129b756746"},
        {16, "070a16b46b4d4144f79bdd9dd04a287c"},
        {40, "dfa66747de9ae63030ca32611497c827"},
        {64, "51f0bebf7e3b9d92fc49741779363cfe"},
    };
    // 16 and 64 end on a full block and use K1; 0 and 40 (two blocks and 8 bytes) are padded and
    // use K2. Unlike in the CBC calls, count 0 means an empty message and not the whole stream.
    for (const auto& c : cases) {
        TAesMemoryStream stream(Hex(RfcMessage));
        stream.SetPosition(33); // the MAC is of the first bytes, wherever the stream stood
        TAESBuffer tag{};
        Aes128CmacStream(stream, c.count, Block(Hex(RfcKey)), tag);
        EXPECT_EQ(BlockBytes(tag).toHex(), QByteArray(c.tag)) << c.count;
    }
}

TEST(AesCipherTest, BlockHelpers)
{
    TAESBuffer out{};
    // The top bit of the first byte drops out, and 81 becomes 02 with a carry into the byte before
    // it. Since out is reused throughout, each helper must overwrite all 16 bytes.
    ShiftBlockLeft1(Block(Hex("80000000000000000000000000000081")), out);
    EXPECT_EQ(BlockBytes(out).toHex(), QByteArray("00000000000000000000000000000102"));
    ShiftBlockLeft1(Block(Hex("00000000000000000000000000008000")), out);
    EXPECT_EQ(BlockBytes(out).toHex(), QByteArray("00000000000000000000000000010000"));
    // Three bytes are kept, then comes 80, then zeros; the input bytes from the fourth on must not
    // show through.
    CmacPadBlock(Block(Hex("0102030405060708090a0b0c0d0e0f10")), 3, out);
    EXPECT_EQ(BlockBytes(out).toHex(), QByteArray("01020380000000000000000000000000"));
    CmacPadBlock(Block(Hex("0102030405060708090a0b0c0d0e0f10")), 0, out);
    EXPECT_EQ(BlockBytes(out).toHex(), QByteArray("80000000000000000000000000000000"));
    XorBlock128(Block(Hex("ff00ff00ff00ff00ff00ff00ff00ff00")), Block(Hex("0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f")), out);
    EXPECT_EQ(BlockBytes(out).toHex(), QByteArray("f00ff00ff00ff00ff00ff00ff00ff00f"));
}

TEST(AesCipherTest, AgreesWithLibcryptoOverRandomInput)
{
    // A new seed for each run. It is printed with a failure, so putting that number here repeats
    // the run as long as the order of the random calls stays the same.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    const auto random = [&](int n) {
        QByteArray b(n, '\0');
        for (auto& c : b)
            c = char(rng() & 0xFF);
        return b;
    };
    for (int round = 0; round < 200; ++round) {
        const QByteArray key = random(16);
        const QByteArray iv = random(16);
        const QByteArray block = random(16);
        TAESExpandedKey128 enc, dec;
        Aes128EncryptKeySchedule(Block(key), enc);
        Aes128DecryptKeySchedule(Block(key), dec);
        TAESBuffer out{};
        Aes128EncryptBlock(Block(block), enc, out);
        ASSERT_EQ(BlockBytes(out), aespeer::Cipher(key, {}, block, true)) << round;
        Aes128DecryptBlock(Block(block), dec, out);
        ASSERT_EQ(BlockBytes(out), aespeer::Cipher(key, {}, block, false)) << round;

        // Gives 0 to 8 whole blocks, the empty stream included; other lengths would raise the
        // buffer size error.
        const QByteArray cipher = random(16 * int(rng() % 9));
        TAesMemoryStream source(cipher);
        TAesMemoryStream dest;
        // This variant takes the expanded decryption schedule, not the key.
        DecryptStreamCbc(source, 0, dec, dest, Block(iv));
        ASSERT_EQ(dest.Bytes(), aespeer::Cipher(key, iv, cipher, false)) << round;

        // Lengths from 0 to 69 cover the empty message, exact multiples of 16 and partial last
        // blocks.
        const QByteArray message = random(int(rng() % 70));
        TAesMemoryStream stream(message);
        TAESBuffer tag{};
        // CMAC only encrypts, so it gets the encryption schedule. The size is passed explicitly
        // because 0 would not stand for the whole stream.
        CmacStream(stream, message.size(), enc, tag);
        ASSERT_EQ(BlockBytes(tag), aespeer::Cmac(key, message)) << round << " length " << message.size();
    }
}

} // namespace
