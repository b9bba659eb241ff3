#pragma once

#include "data/RecordSet.h"

#include <QString>
#include <functional>

// The councillor subsidies, kept by this program in files of its own in the
// data folder: "VEREADOR_RO.XML" and "VEREADOR_RO2008.XML", record-set files.
namespace sigap::councillors {

inline const QString kFile = QStringLiteral("VEREADOR_RO.XML");
inline const QString kFile2008 = QStringLiteral("VEREADOR_RO2008.XML");

// CdsVereador as it is now, with subMesAnoReferencia after subMesAnoMovimento.
QList<Field> fields();
// The layout before the reference month existed.
QList<Field> olderFields();

enum class Preparation {
    Kept,      // "VEREADOR_RO2008.XML" was there already
    Created,   // neither file: an empty one was written
    Converted, // written from "VEREADOR_RO.XML"
};

struct Prepared {
    Preparation preparation = Preparation::Kept;
    RecordSet set; // "VEREADOR_RO2008.XML" as loaded afterwards
};

// Start-up preparation of the file in dataFolder (ends with its separator).
// `converting` is called with true before a conversion and false after it
// (also when it fails), so the front end can show its wait window. Throws
// sigap::Error when a file cannot be read or written.
Prepared prepare(const QString& dataFolder, const std::function<void(bool)>& converting = {});

// The older file's rows in the current layout. A reference month the file
// already holds is kept; otherwise it is the movement month.
RecordSet convert(const RecordSet& older);

} // namespace sigap::councillors
