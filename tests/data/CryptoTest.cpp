// The wrappers call the library the way the published vectors expect: a
// wrong digest setting or a prehashed message would not give these bytes.
#include "data/Crypto.h"
#include "data/Error.h"

#include <gtest/gtest.h>

using namespace sigap;

namespace {

QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}

// RFC 8032, 7.1, tests 1 and 2: the secret seed wrapped in PKCS#8 as a key file holds it.
QByteArray pemOf(const QByteArray& seed) {
    const QByteArray der = hex("302e020100300506032b657004220420") + seed;
    return "-----BEGIN PRIVATE KEY-----\n" + der.toBase64() + "\n-----END PRIVATE KEY-----\n";
}

TEST(Crypto, Ed25519MatchesThePublishedVectors) {
    const struct {
        const char *seed, *pub, *message, *signature;
    } vectors[] = {
        {"9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60",
         "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
         "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e06522490155"
         "5fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b"},
        {"4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb",
         "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
         "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da"
         "085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00"},
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.pub);
        const QByteArray pem = pemOf(hex(v.seed));
        EXPECT_EQ(crypto::publicKeyOf(pem), hex(v.pub));
        EXPECT_EQ(crypto::sign(pem, hex(v.message)), hex(v.signature));
        EXPECT_TRUE(crypto::verify(hex(v.pub), hex(v.message), hex(v.signature)));
        QByteArray other = hex(v.signature);
        other[10] = char(other[10] ^ 1);
        EXPECT_FALSE(crypto::verify(hex(v.pub), hex(v.message), other));
        EXPECT_FALSE(crypto::verify(hex(v.pub), hex(v.message) + "x", hex(v.signature)));
        EXPECT_FALSE(crypto::verify(hex(v.pub).left(31), hex(v.message), hex(v.signature)));
        EXPECT_FALSE(crypto::verify(hex(v.pub), hex(v.message), hex(v.signature).left(63)));
    }
}

TEST(Crypto, AFreshPairSignsWhatItsPublicKeyVerifies) {
    const crypto::KeyPair a = crypto::generateKeyPair();
    const crypto::KeyPair b = crypto::generateKeyPair();
    EXPECT_TRUE(a.privatePem.startsWith("-----BEGIN PRIVATE KEY-----"));
    EXPECT_EQ(a.publicKey.size(), crypto::kPublicKeySize);
    EXPECT_NE(a.publicKey, b.publicKey);
    EXPECT_EQ(crypto::publicKeyOf(a.privatePem), a.publicKey);
    const QByteArray s = crypto::sign(a.privatePem, "pedido");
    EXPECT_TRUE(crypto::verify(a.publicKey, "pedido", s));
    EXPECT_FALSE(crypto::verify(b.publicKey, "pedido", s));
    // Not a key file, or a key of another kind.
    EXPECT_THROW(crypto::sign("texto", "pedido"), Error);
    EXPECT_THROW(crypto::sign(a.publicKey, "pedido"), Error);
}

TEST(Crypto, Pbkdf2Sha256MatchesThePublishedVectors) {
    EXPECT_EQ(crypto::pbkdf2Sha256("password", "salt", 1, 32),
              hex("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"));
    EXPECT_EQ(crypto::pbkdf2Sha256("password", "salt", 4096, 32),
              hex("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"));
    EXPECT_NE(crypto::randomBytes(16), crypto::randomBytes(16));
    EXPECT_TRUE(crypto::equalInConstantTime("abc", "abc"));
    EXPECT_FALSE(crypto::equalInConstantTime("abc", "abd"));
    EXPECT_FALSE(crypto::equalInConstantTime("abc", "ab"));
}

} // namespace
