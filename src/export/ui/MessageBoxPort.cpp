/*
 * Shows the export window's messages, yes/no questions and folder choice as modal Qt dialogs
 * parented to the given widget, after turning the host's carriage-return line breaks into the line
 * feeds Qt labels use.
 */
#include "export/ui/MessageBoxPort.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace sigap {
namespace {

// The host's texts break lines with "\r"; Qt labels want "\n".
QString qtText(QString text) {
    // Pairs are replaced first, so "\r\n" becomes one break and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QMessageBox::Icon qtIcon(UserPort::Icon icon) {
    switch (icon) {
    case UserPort::Icon::Information:
        return QMessageBox::Information;
    case UserPort::Icon::Warning:
        return QMessageBox::Warning;
    case UserPort::Icon::Error:
        return QMessageBox::Critical;
    case UserPort::Icon::Question:
        return QMessageBox::Question;
    // No icon, and any value outside the enum, falls through to a dialog without icon.
    case UserPort::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void MessageBoxPort::message(const QString& title, const QString& text, Icon icon) {
    QMessageBox box(qtIcon(icon), title, qtText(text), QMessageBox::Ok, parent_);
    box.exec();
}

// The window's only question (the December one) carries a warning icon.
bool MessageBoxPort::ask(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Warning, title, qtText(text), QMessageBox::Yes | QMessageBox::No,
                    parent_);
    // Enter then answers No; any outcome but Yes, closing the box included, returns false.
    box.setDefaultButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Não"));
    return box.exec() == QMessageBox::Yes;
}

QString MessageBoxPort::chooseFolder(const QString& title) {
    // An empty text when the user cancels.
    return QFileDialog::getExistingDirectory(parent_, title);
}

} // namespace sigap
