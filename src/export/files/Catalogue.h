#pragma once

#include "data/RecordSet.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace sigap {

// How SIGAP reads a field's text beyond its type and size. Generators write
// these forms; the validation of a file set holds any file to them.
enum class ValueForm {
    Any,      // text within the field's size
    Date,     // "yyyy-mm-dd" (date fields, and the texts that carry a date)
    Integer,  // digits, "-" in front of a negative
    Digits,   // digits only, any width: taxpayer numbers, composed numbers
    Code,     // exactly `width` digits
    Money,    // digits, "." and exactly `decimals` decimals; "-" in front of a negative
    Sign,     // "+" or "-"
    Taxpayer, // a CPF (11 digits) or a CNPJ (14 digits) whose check digits hold
    State,    // a state code the creditor file accepts
};

// What a field means to the file set as a whole: every file carries the same
// entity and the same reference month.
enum class FieldRole { None, EntityCode, MovementDate };

struct FieldRule {
    ValueForm form = ValueForm::Any;
    int width = 0;               // Code: the number of digits
    int decimals = 0;            // Money
    bool unsignedAmount = false; // Money whose sign travels in a field of its own
    bool required = false;       // never empty: the generator logs an empty one
    // Required only while the field `unlessTag` of the same row is not `unlessValue`.
    QString unlessTag;
    QString unlessValue;
    int minLength =
        0; // when filled, at least this many characters (the generator logs a shorter one)
    FieldRole role = FieldRole::None;
    QString fix; // where the value is corrected in the host system; the file's when empty
};

// The layout of one file SIGAP imports. Each field's label is its XML tag and
// its name the internal name generators and the export log use; they differ
// for some fields, often only in letter case.
struct FileLayout {
    QString listedName; // as the export window lists it and the log names it
    QString root;       // root element; row elements are "Elem" + root
    QString recordSet;  // the export record set that holds its rows
    QString generator;  // the export step that fills it
    QList<Field> fields;
    QList<FieldRule> rules; // one per field, in the same order
    QString fix;            // where the file's data is kept in the host system
    // The tags that name a row: two versions of the file are compared row by
    // row through them. Rows sharing a key are matched in the order they come.
    QStringList key;

    QString fileName() const { return root + QStringLiteral(".xml"); }
    RecordSet createRecordSet() const { return RecordSet(fields); }
};

// Every SIGAP file of the export, in the order the run produces them.
const QList<FileLayout>& catalogue();

// By listed name or root, without regard to letter case; throws sigap::Error
// when no file matches.
const FileLayout& layout(const QString& listedNameOrRoot);

// How one file of a set names the records of another: every key of `from`
// must be among the keys of `to`. A key is made of parts read from the row.
struct KeyPart {
    enum Reading {
        AsWritten, // the text as it is
        AsNumber,  // a code read as a number: "04" and "4" are the same code
        Year,      // the first four characters: a commitment number's year
    };
    QString tag;
    Reading reading = AsWritten;
};

struct FileReference {
    QString name; // caption of the check
    QString from; // listed name of the referring file
    QList<KeyPart> key;
    QString reportedAt; // the tag a missing key is reported at
    QString to;         // listed name of the file that must hold the key
    QList<KeyPart> targetKey;
    QString missing; // the problem, "%1" the value of reportedAt
    QString fix;
};

// The references SIGAP follows between the files of one remittance.
const QList<FileReference>& references();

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
