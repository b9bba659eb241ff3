#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

// The old form of the lock's release key, kept for installations that have
// not moved to signed keys: a keyed hash of a numeric ID and the day under a
// secret shared with the representative (SegredoLiberacao).
namespace sigap::params::chave {

// IDs of the old form: 0 to 999998.
inline constexpr int kMaiorId = 999998;

// The key of an ID on a day: a keyed hash (HMAC-SHA256) of both under the
// shared secret, as a whole number of at most eight digits. Empty without a
// secret.
QString chaveDoDia(const QString& segredo, int id, QDate dia);

// The old form's ID of a request: the same all day for the same change, so
// that the key asked for after a first try serves the next one.
int idAntigo(const QByteArray& pedido);

// Whether the typed key is the key of the ID for that day.
bool confereAntiga(const QString& segredo, int id, QDate dia, const QString& digitada);

} // namespace sigap::params::chave
