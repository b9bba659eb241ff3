#pragma once

#include <QByteArray>

// The few cryptographic primitives the program needs, in one place so that
// the library behind them (OpenSSL 3) can be swapped or built elsewhere.
// Failures of the library throw sigap::Error.
namespace sigap::crypto {

inline constexpr int kPublicKeySize = 32; // Ed25519, raw
inline constexpr int kSignatureSize = 64; // Ed25519

struct KeyPair {
    QByteArray privatePem; // PKCS#8 PEM: what the representative keeps
    QByteArray publicKey;  // raw, kPublicKeySize bytes
};

KeyPair generateKeyPair();

// Signs with an Ed25519 private key in PEM; throws when the PEM holds no such key.
QByteArray sign(const QByteArray& privatePem, const QByteArray& message);

// The raw public key of a private key in PEM; throws as sign() does.
QByteArray publicKeyOf(const QByteArray& privatePem);

// False for a signature or key of the wrong size as for a wrong signature.
bool verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature);

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                        int length);

QByteArray randomBytes(int count);

// Compares in a time that does not depend on where the two differ.
bool equalInConstantTime(const QByteArray& a, const QByteArray& b);

} // namespace sigap::crypto
