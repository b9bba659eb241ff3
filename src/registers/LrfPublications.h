#pragma once

#include "data/TableEditor.h"
#include "data/UserPort.h"
#include "params/Parameters.h"

// The register of the publications of the fiscal-responsibility reports (RREO
// and RGF): "PublicacaoSIGAP.xml" in the data folder, a record-set file that
// only this window reads. Every write replaces the file whole, so a failed
// one keeps the register as it was.
namespace sigap::params {

inline const QString kLrfFile = QStringLiteral("PublicacaoSIGAP.xml");

TableEditor::Definition lrfPublications();

struct CodeItem {
    int code;
    QString text;
};
// TipoRel: RREO, RGF.
const QList<CodeItem>& lrfReportTypes();
// TipoComunic: the nine media, "Internet" last.
const QList<CodeItem>& lrfMedia();
// The text of a code of the list; empty for a code it does not hold.
QString codeText(const QList<CodeItem>& items, const Value& code);

// Opening the register: the file created with an empty register when missing,
// then loaded. Throws sigap::Error when it can be neither created nor read.
void openLrfRegister(TableEditor& set, const QString& dataFolder);

// Keeps the rows as they stand (the row typed too; a new row left blank
// goes) and writes the register. A failure is shown; the rows stay kept, to
// be written by the next keep.
bool keepLrfRows(TableEditor& set, const QString& dataFolder, UserPort& port);

// "&Salvar": keeps and writes the register, "Dados Salvos com Sucesso".
Outcome saveLrfRegister(TableEditor& set, const QString& dataFolder, UserPort& port);

// "Cancela&r" while a row is being typed: asks; Yes drops that row, writes
// the rows kept and reads the register again. False when nothing was typed or
// the user said No.
bool cancelLrfTyping(TableEditor& set, const QString& dataFolder, UserPort& port);

// Delete in the grid: asks; Yes removes the row and writes the register.
bool deleteLrfRow(TableEditor& set, qsizetype row, const QString& dataFolder, UserPort& port);

} // namespace sigap::params
