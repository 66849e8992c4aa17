#pragma once

// The same operations done by libcrypto, for comparing against AesCipher in
// the tests and the bench.

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <QByteArray>

#include <cstring>

namespace aespeer {

// ECB encryption or decryption of whole blocks, or CBC decryption with IV.
inline QByteArray Cipher(const QByteArray& key, const QByteArray& iv, const QByteArray& data, bool encrypt)
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const EVP_CIPHER* cipher = iv.isEmpty() ? EVP_aes_128_ecb() : EVP_aes_128_cbc();
    EVP_CipherInit_ex(ctx, cipher, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                      iv.isEmpty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.constData()), encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    QByteArray out(data.size() + 16, '\0');
    int n = 0;
    int tail = 0;
    EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                     reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(n + tail);
    return out;
}

// AES-128 CMAC; the MAC object is fetched once per process.
inline QByteArray Cmac(const QByteArray& key, const QByteArray& data)
{
    static EVP_MAC* mac = EVP_MAC_fetch(nullptr, "CMAC", nullptr);
    EVP_MAC_CTX* ctx = EVP_MAC_CTX_new(mac);
    char cipherName[] = "AES-128-CBC";
    OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_CIPHER, cipherName, 0), OSSL_PARAM_construct_end()};
    EVP_MAC_init(ctx, reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size()), params);
    EVP_MAC_update(ctx, reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
    QByteArray tag(16, '\0');
    size_t length = 0;
    EVP_MAC_final(ctx, reinterpret_cast<unsigned char*>(tag.data()), &length, 16);
    EVP_MAC_CTX_free(ctx);
    return tag;
}

} // namespace aespeer
