#pragma once

#include <QDate>
#include <QString>

// The release key of the accounting lock: what the representative's tool
// (sigap-chave) gives for an ID on a day, and what the release dialog accepts.
namespace sigap::params::chave {

// Section of sirca.ini that holds the two secrets. Never print or log them.
inline constexpr const char* kSection = "SIGAP_TRAVA";

struct Settings {
    QString segredo;     // SegredoLiberacao: shared with the representative
    QString chaveMestra; // ChaveMestra: accepted whatever the ID and the day

    // Read afresh from sirca.ini; both are empty unless the representative
    // set them, and an empty one accepts nothing.
    static Settings load(const QString& iniPath);
};

// IDs shown by the release dialog: 0 to 999998.
inline constexpr int kMaiorId = 999998;

// The key of an ID on a day: a keyed hash (HMAC-SHA256) of both under the
// shared secret, as a whole number of at most eight digits. Empty without a
// secret.
QString chaveDoDia(const QString& segredo, int id, QDate dia);

// Whether the typed key releases the lock: the master key (letter case
// ignored), or the key of the ID for that day.
bool aceita(const Settings& settings, int id, QDate dia, const QString& digitada);

} // namespace sigap::params::chave
