/*
 * Implements the UserPort calls with modal Qt dialogs parented to parent_: messages and yes/no
 * questions go to message boxes whose line breaks are converted, choosing a folder goes to a
 * directory dialog, and yield lets pending events run.
 */
#include "widgets/DialogPort.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace sigap {
namespace {

// The host's texts break lines with "\r"; Qt labels want "\n".
QString qtText(QString text) {
    // "\r\n" is replaced first so that it becomes a single break: "a\r\nb" gives "a\nb", where
    // replacing "\r" alone would give "a\n\nb".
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
    case UserPort::Icon::None:
        break;
    }
    // None gives a box with no icon.
    return QMessageBox::NoIcon;
}

} // namespace

void DialogPort::message(const QString& title, const QString& text, Icon icon) {
    QMessageBox box(qtIcon(icon), title, qtText(text), QMessageBox::Ok, parent_);
    box.exec();
}

bool DialogPort::ask(const QString& title, const QString& text) {
    QMessageBox box(qtIcon(questionIcon_), title, qtText(text), QMessageBox::Yes | QMessageBox::No,
                    parent_);
    // No is the default, so pressing Enter alone does not confirm.
    box.setDefaultButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Não"));
    // Any result other than Yes, such as closing the box, counts as no.
    return box.exec() == QMessageBox::Yes;
}

void DialogPort::yield() {
    QCoreApplication::processEvents();
}

QString DialogPort::chooseFolder(const QString& title) {
    return QFileDialog::getExistingDirectory(parent_, title);
}

} // namespace sigap
