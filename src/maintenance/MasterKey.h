#pragma once

#include <QString>

// The representative's master key, which releases any lock. The client keeps
// only a salted slow hash of it (setting ChaveMestraHash); the key itself is
// written nowhere.
namespace sigap::params::chave {

inline constexpr int kIteracoesMestra = 600000;
// A stored hash with fewer rounds is refused: it would be cheap to search.
inline constexpr int kMinimoIteracoes = 100000;
// Shorter keys are refused when the hash is made: the hash is readable by
// every user, so only the key's length keeps a search out of reach.
inline constexpr int kTamanhoMinimoMestra = 12;

// The key as the release dialog compares it: trimmed, upper case.
QString normalizaMestra(const QString& chave);

// "pbkdf2-sha256$<rounds>$<salt>$<hash>" (salt and hash in base64) with a
// fresh random salt. Throws sigap::Error for a key shorter than the minimum.
QString hashMestra(const QString& chave, int iteracoes = kIteracoesMestra);

// Whether `hash` is a hash this program can check.
bool hashMestraValido(const QString& hash);

// Whether the typed key is the one hashed, compared in constant time. False
// for an invalid hash.
bool confereMestra(const QString& hash, const QString& digitada);

} // namespace sigap::params::chave
