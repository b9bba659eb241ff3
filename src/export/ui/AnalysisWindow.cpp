/*
 * Builds the modal "TCE/RO" dialog that shows the lines of a cross-file check in a read-only,
 * unwrapped, fixed-width text box, with a default "Fecha&r" button that accepts the dialog. append
 * adds lines, and lines() reads them back.
 */
#include "export/ui/AnalysisWindow.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sigap {

AnalysisWindow::AnalysisWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmAnalise"));
    setWindowTitle(QStringLiteral("TCE/RO"));
    setModal(true);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The sections are ruled with asterisks: keep the columns.
    Memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    btFechar = new QPushButton(QStringLiteral("Fecha&r"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    btFechar->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btFechar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo, 1);
    layout->addLayout(buttons);
    resize(640, 420);

    connect(btFechar, &QPushButton::clicked, this, &QDialog::accept);
}

void AnalysisWindow::append(const QString& line) {
    Memo->appendPlainText(line);
}

void AnalysisWindow::append(const QStringList& lines) {
    for (const QString& line : lines)
        append(line);
    // After a batch, the cursor goes back to the start so the dialog opens at the first line and
    // not the last.
    Memo->moveCursor(QTextCursor::Start);
}

QStringList AnalysisWindow::lines() const {
    const QString text = Memo->toPlainText();
    // Empty text gives an empty list rather than a list holding one empty string.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

} // namespace sigap
