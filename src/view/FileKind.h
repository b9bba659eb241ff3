#pragma once

#include <QHash>
#include <QString>

// Which SIGAP file a path names, as the viewer tells the kinds apart.
namespace sigap::view {

// The first of the SIGAP file names (in the host's order of testing) that
// occurs in the upper-cased path: "COMPROVANTELIQUIDACAO.XML" before
// "LIQUIDACAO.XML", "PAGAMENTOFINANCEIRO.XML" before "PAGAMENTO.XML". Empty
// for other files (planning files, files of our own).
QString fileKind(const QString& path);

// Columns the viewer shows under another name for a kind: "PAGAMENTO.XML"
// shows pagCreditoCodigoContaBalanceteVerificacao as
// pagCreditoCodigoContaBalancete, as the host's mapping named it.
QHash<QString, QString> renamedColumns(const QString& kind);

} // namespace sigap::view
