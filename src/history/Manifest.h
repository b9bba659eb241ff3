#pragma once

#include "data/Amount.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// What a run sent, kept beside its files in the run's archive.
namespace sigap::history {

struct ManifestFile {
    QString name; // as written in the output folder
    qint64 rows = 0;
    qint64 bytes = 0;
    QString sha256;                       // lower-case hex
    QList<QPair<QString, Amount>> totals; // per amount field, in layout order
};

struct Manifest {
    QString entity;     // "01"
    QString entityName; // as the export lists it
    QString year;       // "2024"
    QString month;      // "03"
    bool consolidated = false;
    bool closedBalance = false;
    QStringList groups; // as `sigap export --groups` takes them
    QString orgao;      // the revenue body and unit of the run
    QString unidade;
    QString programVersion;
    QString user;
    QDateTime time; // local time of the run's end
    QList<ManifestFile> files;

    // "Normal" or "Consolidada".
    QString remittanceType() const;
    // The entity as the output folder names it: its code, or "999" consolidated.
    QString prefix() const;
    // The month as the output folder names it: "13" for a closed December.
    QString period() const;

    QByteArray toJson() const;
    // Throws sigap::Error when `json` is not a manifest.
    static Manifest fromJson(const QByteArray& json);
};

// Name of the manifest inside an archive.
inline constexpr char kManifestName[] = "MANIFESTO.json";

// The bytes of a file; throws sigap::Error naming it when it cannot be read.
QByteArray readWholeFile(const QString& path);

// Rows, bytes, hash and totals of one SIGAP file as written.
ManifestFile describeFile(const QString& name, const QByteArray& bytes);

} // namespace sigap::history
