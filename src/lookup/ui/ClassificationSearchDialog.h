#pragma once

#include "lookup/ui/LookupDialog.h"

class QLineEdit;
class QPushButton;

namespace sigap {

// "Localizar...": the budget unit (kind 3) or the economic category (kind 13)
// by code or by name. The caller sets the kind, the code field's mask, the
// initial list and, optionally, a filter kept for every later list.
class ClassificationSearchDialog : public LookupDialog {
    Q_OBJECT
public:
    ClassificationSearchDialog(TDM& dm, UserPort& port, QWidget* parent = nullptr);

    void setKind(lookup::ClassificationKind kind) { kind_ = kind; }
    // The host's edit mask, "999999;1;_" or "9.9.99.99.99;1;_".
    void setCodeMask(const QString& hostMask);
    // The list shown when the dialog opens.
    void setCommand(const QString& sql) { command_ = sql; }
    // Rows whose column begins with the prefix are hidden ("codlo<>'9*'").
    void setFilter(const QString& column, const QString& prefix) {
        setHiddenPrefix(column, prefix);
    }

    QLineEdit* codigo() const { return codigo_; }
    QLineEdit* descricao() const { return descricao_; }
    QPushButton* ok() const { return ok_; }
    QPushButton* cancela() const { return cancela_; }
    QPushButton* navigation(int which) const { return nav_[which]; } // first, prior, next, last

    void searchByCode();
    void searchByName();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    lookup::ClassificationKind kind_ = lookup::ClassificationKind::Unidade;
    QString command_;
    QLineEdit* codigo_;
    QLineEdit* descricao_;
    QPushButton* ok_;
    QPushButton* cancela_;
    QPushButton* nav_[4];
};

} // namespace sigap
