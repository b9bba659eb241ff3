#pragma once

#include "data/RecordSet.h"

#include <QString>
#include <functional>

// The councillor subsidies, kept by this program in a file of its own in the
// data folder, a record-set file: "VEREADOR_RO.XML". The councillor window
// edits it and the councillor export reads it.
namespace sigap::councillors {

inline const QString kFile = QStringLiteral("VEREADOR_RO.XML");
// Where earlier versions kept the converted subsidies; only read, to carry
// them over into kFile.
inline const QString kFile2008 = QStringLiteral("VEREADOR_RO2008.XML");

// CdsVereador as it is now, with subMesAnoReferencia after subMesAnoMovimento.
QList<Field> fields();
// The layout before the reference month existed.
QList<Field> olderFields();
// True when the set carries the reference month (whatever its field order).
bool isCurrentLayout(const RecordSet& set);

enum class Preparation {
    Kept,        // kFile in the current layout: read, never rewritten
    Created,     // no file at all: an empty kFile was written
    Converted,   // kFile in the older layout: rewritten in the current one
    CarriedOver, // only kFile2008: its rows written to kFile
};

struct Prepared {
    Preparation preparation = Preparation::Kept;
    RecordSet set; // kFile as loaded afterwards
};

// Start-up preparation of the file in dataFolder (ends with its separator).
// `converting` is called with true before a conversion or a carry-over and
// false after it (also when it fails), so the front end can show its wait
// window. Throws sigap::Error when a file cannot be read or written; nothing
// is written then.
Prepared prepare(const QString& dataFolder, const std::function<void(bool)>& converting = {});

// The rows of either layout in the current one. A reference month the set
// holds is kept; without the field it is the movement month.
RecordSet convert(const RecordSet& set);

// kFile in the current layout (an older one converted in memory); an empty
// set when the file is missing. Throws sigap::Error for an unreadable file.
RecordSet load(const QString& dataFolder);
// Replaces kFile whole; throws sigap::Error and keeps the old file on failure.
void save(const RecordSet& set, const QString& dataFolder);

} // namespace sigap::councillors
