#pragma once

#include "data/RecordSet.h"

#include <QList>
#include <QString>

namespace sigap {

// The layout of one file SIGAP imports. Each field's label is its XML tag and
// its name the internal name generators and the export log use; they differ
// for some fields, often only in letter case.
struct FileLayout {
    QString listedName; // as the export window lists it and the log names it
    QString root;       // root element; row elements are "Elem" + root
    QString recordSet;  // the export record set that holds its rows
    QString generator;  // the export step that fills it
    QList<Field> fields;

    QString fileName() const { return root + QStringLiteral(".xml"); }
    RecordSet createRecordSet() const { return RecordSet(fields); }
};

// Every SIGAP file of the export, in the order the run produces them.
const QList<FileLayout>& catalogue();

// By listed name or root, without regard to letter case; throws sigap::Error
// when no file matches.
const FileLayout& layout(const QString& listedNameOrRoot);

// Record-set files kept next to the export, never sent to the audit court:
// copies of export record sets for the cross-file checks, the export log and
// the inputs some generators read.
struct AuxiliaryFile {
    enum Folder { ProgramFolder, DataFolder };

    QString fileName;
    Folder folder;
    QString writtenBy; // the generator that saves it, else who writes it
    QString recordSet; // the record set it holds
};

const QList<AuxiliaryFile>& auxiliaryFiles();

// By file name, without regard to letter case; throws sigap::Error when unknown.
const AuxiliaryFile& auxiliaryFile(const QString& fileName);

} // namespace sigap
