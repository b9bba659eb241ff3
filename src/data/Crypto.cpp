/*
 * Wraps the OpenSSL calls behind Ed25519 key generation, signing and verification, PBKDF2 with
 * SHA-256, random bytes and constant-time comparison. OpenSSL objects live in unique_ptr aliases
 * whose deleter, Free, picks the matching free function by overload, so any throw from fail() or
 * Error still releases them. Library failures go through fail(), which puts the first queued
 * OpenSSL error into the message and empties the queue. Paths that expect failure, such as an
 * unreadable PEM, a rejected public key or a wrong signature, clear the queue themselves, so a
 * stale entry never shows up in a later message. Private keys travel as PEM text and are parsed
 * again by each call.
 */
#include "data/Crypto.h"

#include "data/Error.h"

#include <memory>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

namespace sigap::crypto {
namespace {

// Overloaded once per OpenSSL type held, so one deleter type serves all three unique_ptr aliases
// below.
struct Free {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
    void operator()(BIO* b) const { BIO_free(b); }
};
using Key = std::unique_ptr<EVP_PKEY, Free>;
using MdContext = std::unique_ptr<EVP_MD_CTX, Free>;
using Bio = std::unique_ptr<BIO, Free>;

// Only the first queued error code is reported; clearing the rest keeps them from being blamed on
// the next failure. With an empty queue the message names the call alone, with no reason after it.
[[noreturn]] void fail(const char* what) {
    const unsigned long code = ERR_get_error();
    char reason[256] = "";
    if (code != 0) ERR_error_string_n(code, reason, sizeof reason);
    ERR_clear_error();
    throw Error(
        QStringLiteral("Falha da biblioteca criptográfica (%1)%2")
            .arg(QLatin1String(what),
                 code != 0 ? QStringLiteral(": ") + QString::fromLatin1(reason) : QString()));
}

// A read-only view of the array's bytes as the unsigned char pointer OpenSSL takes; it is valid
// only while the array lives unchanged.
const unsigned char* bytes(const QByteArray& b) {
    return reinterpret_cast<const unsigned char*>(b.constData());
}

// Parses any PEM private key, then accepts it only if it is Ed25519. A parse failure and a key of
// another algorithm end in the same Error.
Key readPrivate(const QByteArray& pem) {
    Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    if (!bio) fail("BIO_new_mem_buf");
    Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    // A failed parse leaves errors queued; the thrown message replaces them, so they are dropped
    // here.
    ERR_clear_error();
    if (!key || !EVP_PKEY_is_a(key.get(), "ED25519"))
        throw Error(QStringLiteral("O arquivo não contém uma chave privada Ed25519."));
    return key;
}

// The buffer is sized to kPublicKeySize up front. The reported length must come back as exactly
// that size, or the call fails rather than return a partly filled array.
QByteArray rawPublic(EVP_PKEY* key) {
    QByteArray out(kPublicKeySize, '\0');
    size_t size = size_t(out.size());
    if (EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(out.data()), &size) !=
            1 ||
        size != size_t(kPublicKeySize))
        fail("EVP_PKEY_get_raw_public_key");
    return out;
}

} // namespace

// The PEM is written unencrypted, and the raw public key is read from the same key object, so the
// two halves of the pair always match.
KeyPair generateKeyPair() {
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    if (!key) fail("EVP_PKEY_Q_keygen");
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio) fail("BIO_new");
    if (PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        fail("PEM_write_bio_PrivateKey");
    // BIO_get_mem_data points into the BIO's own buffer; the QByteArray below copies it before the
    // BIO is freed.
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    if (size <= 0 || !data) fail("BIO_get_mem_data");
    KeyPair pair{QByteArray(data, size), rawPublic(key.get())};
    // Wipes the BIO's copy of the private PEM before the BIO is freed.
    OPENSSL_cleanse(data, size_t(size));
    return pair;
}

// The key is parsed from PEM on every call. The output buffer is fixed at kSignatureSize, and any
// other reported length counts as a failure.
QByteArray sign(const QByteArray& privatePem, const QByteArray& message) {
    const Key key = readPrivate(privatePem);
    MdContext ctx(EVP_MD_CTX_new());
    if (!ctx) fail("EVP_MD_CTX_new");
    // Ed25519 hashes the message itself: no digest is named.
    if (EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        fail("EVP_DigestSignInit");
    QByteArray signature(kSignatureSize, '\0');
    size_t size = size_t(signature.size());
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       bytes(message), size_t(message.size())) != 1 ||
        size != size_t(kSignatureSize))
        fail("EVP_DigestSign");
    return signature;
}

QByteArray publicKeyOf(const QByteArray& privatePem) {
    return rawPublic(readPrivate(privatePem).get());
}

// Malformed input never throws: a wrong-size key or signature, and a key OpenSSL refuses, all
// return false, as a bad signature does. Only context allocation or initialisation failures throw.
bool verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature) {
    if (publicKey.size() != kPublicKeySize || signature.size() != kSignatureSize) return false;
    Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(publicKey),
                                        size_t(publicKey.size())));
    if (!key) {
        ERR_clear_error();
        return false;
    }
    MdContext ctx(EVP_MD_CTX_new());
    if (!ctx) fail("EVP_MD_CTX_new");
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        fail("EVP_DigestVerifyInit");
    const int ok = EVP_DigestVerify(ctx.get(), bytes(signature), size_t(signature.size()),
                                    bytes(message), size_t(message.size()));
    // A failed verification leaves errors queued; they are cleared so they cannot leak into a
    // later fail() message.
    ERR_clear_error();
    return ok == 1;
}

// Iterations or length below 1 are refused through fail() under the PBKDF2 name; the queue may
// then be empty, so the message carries no reason text.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                        int length) {
    QByteArray out(length, '\0');
    if (iterations < 1 || length < 1 ||
        PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()), bytes(salt), int(salt.size()),
                          iterations, EVP_sha256(), length,
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        fail("PKCS5_PBKDF2_HMAC");
    return out;
}

// Returns count bytes from OpenSSL's generator, or throws.
QByteArray randomBytes(int count) {
    QByteArray out(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), count) != 1) fail("RAND_bytes");
    return out;
}

// Arrays of different sizes return false at once; only equal sizes reach the constant-time
// comparison.
bool equalInConstantTime(const QByteArray& a, const QByteArray& b) {
    // Sizes are no secret here: a stored hash has a fixed one.
    return a.size() == b.size() &&
           CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace sigap::crypto
