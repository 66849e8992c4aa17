// AesCipher against OpenSSL's EVP interface: single blocks (ECB over a
// buffer, both ways), CBC decryption of a megabyte, and the CMAC of 32-byte
// messages under a new key each (as the wireless decoder derives a message
// key per telegram). libcrypto's AES instructions are switched off, as the
// table rounds are compared with its portable code: the program restarts
// itself with OPENSSL_ia32cap set, since libcrypto reads it when loaded.
// Both sides must first give the same bytes; then the best of several runs
// of each is timed and the ratio printed (above 1: ours is faster).

#include "app/mbus/aes/AesCipher.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <QtCore/QElapsedTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

namespace {

// main also compares the environment with this exact text to tell whether it has already
// restarted, so the value that is set and the value that is checked must stay one constant.
constexpr char NoAesNi[] = "~0x200000200000000";
constexpr int Runs = 5;

using Bytes = std::vector<unsigned char>;

// Keeps the low byte of each generator output. All callers share one generator, so the order of
// the calls decides which bytes each buffer gets.
Bytes random(size_t n, std::mt19937& rng)
{
    Bytes b(n);
    for (auto& c : b)
        c = static_cast<unsigned char>(rng());
    return b;
}

// Returns seconds, not milliseconds. The minimum is kept rather than the mean, so a run slowed by
// other work on the machine does not count.
double bestOf(const std::function<void()>& run)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
    }
    return best;
}

// Both times are seconds for the same amount of work, given in units. With 4 MB in 0.02 s for ours
// and 0.01 s for the peer it prints 200 and 400 MB/s and a ratio of 0.50.
void report(const char* what, double units, const char* unit, double ours, double peer)
{
    std::printf("%-28s ours %12.0f %s/s   OpenSSL EVP %12.0f %s/s   ratio (ours / OpenSSL) %.2f\n", what,
                units / ours, unit, units / peer, unit, peer / ours);
}

// Copies 16 bytes, so p must have that many readable.
TAESBuffer block(const unsigned char* p)
{
    TAESBuffer b;
    std::memcpy(b.data(), p, 16);
    return b;
}

// Makes a new context on each call, so the peer's time includes its key set-up and output buffer.
// The input must be a multiple of 16 bytes, because padding is off. ECB callers pass a null iv.
Bytes evpCipher(const EVP_CIPHER* cipher, const Bytes& key, const unsigned char* iv, const Bytes& in, bool encrypt)
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, cipher, nullptr, key.data(), iv, encrypt ? 1 : 0);
    // With padding left on, encryption would append a 16-byte block and decryption would try to
    // strip one, and neither result would match ours.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    Bytes out(in.size() + 16);
    int n = 0;
    int tail = 0;
    EVP_CipherUpdate(ctx, out.data(), &n, in.data(), int(in.size()));
    EVP_CipherFinal_ex(ctx, out.data() + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(size_t(n + tail));
    return out;
}

Bytes evpCmac(EVP_MAC* mac, const unsigned char* key, const unsigned char* data, size_t size)
{
    EVP_MAC_CTX* ctx = EVP_MAC_CTX_new(mac);
    // A writable array, as the parameter constructor takes a non-const char pointer. The parameter
    // only points at it, so it must live until EVP_MAC_init has read it; the length 0 makes
    // OpenSSL measure the string.
    char name[] = "AES-128-CBC";
    OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_CIPHER, name, 0), OSSL_PARAM_construct_end()};
    EVP_MAC_init(ctx, key, 16, params);
    EVP_MAC_update(ctx, data, size);
    Bytes tag(16);
    size_t length = 0;
    EVP_MAC_final(ctx, tag.data(), &length, 16);
    EVP_MAC_CTX_free(ctx);
    return tag;
}

} // namespace

int main(int argc, char** argv)
{
    const char* cap = std::getenv("OPENSSL_ia32cap");
    // After the restart the variable matches and the program goes on, which keeps it from
    // restarting for ever. Any other value already set is replaced.
    if (!cap || std::strcmp(cap, NoAesNi) != 0) {
        setenv("OPENSSL_ia32cap", NoAesNi, 1);
        // Returns only on failure, so the two lines below run only then.
        execv("/proc/self/exe", argv);
        std::perror("restart with OPENSSL_ia32cap");
        return 1;
    }
    // A missing, zero, negative or non-numeric argument gives 4 rounds.
    const int rounds = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 4;
    std::mt19937 rng(20240101);
    const Bytes key = random(16, rng);
    const Bytes iv = random(16, rng);
    // 1,048,576 bytes, which is 65,536 whole blocks, so the loops and the unpadded peer never meet
    // a partial block.
    const Bytes data = random(1 << 20, rng);
    TAESKey128 aesKey;
    std::copy(key.begin(), key.end(), aesKey.begin());
    TAESExpandedKey128 enc, dec;
    Aes128EncryptKeySchedule(aesKey, enc);
    Aes128DecryptKeySchedule(aesKey, dec);

    // Blocks, both ways, over the megabyte.
    Bytes ours(data.size());
    // The schedule must suit the direction: enc for encryption, dec for decryption. Results go
    // into the shared buffer ours, which the comparison below reads.
    const auto ourBlocks = [&](const TAESExpandedKey128& schedule, bool encrypt) {
        for (size_t i = 0; i < data.size(); i += 16) {
            TAESBuffer out;
            if (encrypt)
                Aes128EncryptBlock(block(&data[i]), schedule, out);
            else
                Aes128DecryptBlock(block(&data[i]), schedule, out);
            std::memcpy(&ours[i], out.data(), 16);
        }
    };
    // Decryption runs over the same random bytes, not over the encryption's output, so each
    // direction is checked against the peer on its own.
    for (bool encrypt : {true, false}) {
        ourBlocks(encrypt ? enc : dec, encrypt);
        if (ours != evpCipher(EVP_aes_128_ecb(), key, nullptr, data, encrypt)) {
            std::printf("block %s differs from OpenSSL\n", encrypt ? "encryption" : "decryption");
            return 1;
        }
        const double o = bestOf([&] {
            for (int r = 0; r < rounds; ++r)
                ourBlocks(encrypt ? enc : dec, encrypt);
        });
        const double p = bestOf([&] {
            for (int r = 0; r < rounds; ++r)
                (void)evpCipher(EVP_aes_128_ecb(), key, nullptr, data, encrypt);
        });
        report(encrypt ? "block encryption" : "block decryption", double(rounds) * double(data.size() / 16), "blocks",
               o, p);
    }

    // CBC decryption of a megabyte through memory streams.
    const QByteArray source(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
    // Builds both streams anew on each call, so every timed run reads from the start and writes to
    // an empty output.
    const auto ourCbc = [&] {
        TAesMemoryStream in(source);
        TAesMemoryStream out;
        DecryptStreamCbc(in, 0, dec, out, block(iv.data()));
        return out.Bytes();
    };
    const Bytes peerPlain = evpCipher(EVP_aes_128_cbc(), key, iv.data(), data, false);
    const QByteArray ourPlain = ourCbc();
    // The sizes are compared first, so memcmp never reads past the end of a shorter result.
    if (ourPlain.size() != qsizetype(peerPlain.size()) || std::memcmp(ourPlain.constData(), peerPlain.data(), peerPlain.size()) != 0) {
        std::printf("CBC decryption differs from OpenSSL\n");
        return 1;
    }
    const double cbcOurs = bestOf([&] {
        for (int r = 0; r < rounds; ++r)
            (void)ourCbc();
    });
    const double cbcPeer = bestOf([&] {
        for (int r = 0; r < rounds; ++r)
            (void)evpCipher(EVP_aes_128_cbc(), key, iv.data(), data, false);
    });
    report("CBC decryption of 1 MB", double(rounds), "MB", cbcOurs, cbcPeer);

    // CMAC of 32-byte messages, each under its own key.
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "CMAC", nullptr);
    // Each message takes 48 bytes of data, a 16-byte key and then 32 bytes of text: message 2 has
    // its key at 96 and its text at 112. 20,000 messages use 960,000 bytes; more than 21,845 would
    // run past the buffer.
    const size_t messages = 20000;
    const auto ourCmac = [&](size_t i) {
        TAESKey128 k;
        std::memcpy(k.data(), &data[i * 48], 16);
        TAesMemoryStream m(QByteArray(reinterpret_cast<const char*>(&data[i * 48 + 16]), 32));
        TAESBuffer tag;
        Aes128CmacStream(m, 32, k, tag);
        return tag;
    };
    // Only the first 100 tags are compared; the timed runs below discard theirs.
    for (size_t i = 0; i < 100; ++i) {
        const TAESBuffer tag = ourCmac(i);
        if (Bytes(tag.begin(), tag.end()) != evpCmac(mac, &data[i * 48], &data[i * 48 + 16], 32)) {
            std::printf("CMAC differs from OpenSSL\n");
            return 1;
        }
    }
    const double cmacOurs = bestOf([&] {
        for (size_t i = 0; i < messages; ++i)
            (void)ourCmac(i);
    });
    const double cmacPeer = bestOf([&] {
        for (size_t i = 0; i < messages; ++i)
            (void)evpCmac(mac, &data[i * 48], &data[i * 48 + 16], 32);
    });
    report("CMAC of 32-byte messages", double(messages), "messages", cmacOurs, cmacPeer);
    EVP_MAC_free(mac);
    std::printf("OPENSSL_ia32cap=%s (AES instructions off)\n", NoAesNi);
    return 0;
}
