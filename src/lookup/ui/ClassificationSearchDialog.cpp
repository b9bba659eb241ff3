/*
 * Adds to the shared lookup grid a masked code field and a description field, four navigation
 * buttons and Ok/Cancela. The caller's command fills the grid on each show. After that, each key
 * released in one field reruns that field's search and clears the other field, so only one
 * criterion is in force at a time. Enter in a field moves focus to the grid, where the base class
 * turns Enter into accept.
 */
#include "lookup/ui/ClassificationSearchDialog.h"

#include "widgets/TitlePanel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace sigap {

ClassificationSearchDialog::ClassificationSearchDialog(TDM& dm, UserPort& port, QWidget* parent)
    : LookupDialog(dm, port, parent) {
    setObjectName(QStringLiteral("FrmLocalizadespesa"));
    setWindowTitle(QStringLiteral("Localizar..."));
    auto* title = new TitlePanel(QStringLiteral("LOCALIZAR POR..."), this);
    codigo_ = new QLineEdit(this);
    codigo_->setObjectName(QStringLiteral("codigo"));
    descricao_ = new QLineEdit(this);
    descricao_->setObjectName(QStringLiteral("descricao"));
    for (QLineEdit* e : {codigo_, descricao_})
        e->installEventFilter(this);

    auto* fields = new QHBoxLayout;
    fields->addWidget(new QLabel(QStringLiteral("Codigo"), this));
    fields->addWidget(codigo_);
    fields->addWidget(new QLabel(QStringLiteral("OU"), this));
    fields->addWidget(new QLabel(QStringLiteral("Descrição"), this));
    fields->addWidget(descricao_, 1);

    const QStyle::StandardPixmap icons[4] = {
        QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward, QStyle::SP_MediaSeekForward,
        QStyle::SP_MediaSkipForward};
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        nav_[i] = new QPushButton(style()->standardIcon(icons[i]), QString(), this);
        // No push button may become the default, so Enter in a field never clicks one; eventFilter
        // decides what Enter does instead.
        nav_[i]->setAutoDefault(false);
        buttons->addWidget(nav_[i]);
    }
    // `which` follows nav_: 0 first, 1 prior, 2 next, 3 last; without a current row the step
    // starts at row 0. Prior and next are clamped: with 5 rows and row 4 current, next asks for
    // clamp(5, 0, 4) = 4 and stays put.
    const auto step = [this](int which) {
        const int rows = model()->rowCount();
        if (rows == 0) return;
        const int row = currentRow().value_or(0);
        moveTo(which == 0   ? 0
               : which == 3 ? rows - 1
                            : std::clamp(row + (which == 1 ? -1 : 1), 0, rows - 1));
    };
    for (int i = 0; i < 4; ++i)
        connect(nav_[i], &QPushButton::clicked, this, [step, i] { step(i); });
    ok_ = new QPushButton(QStringLiteral("&Ok"), this);
    cancela_ = new QPushButton(QStringLiteral("&Cancela"), this);
    ok_->setAutoDefault(false);
    cancela_->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancela_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(title);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    body->addLayout(fields);
    body->addWidget(grid(), 1);
    body->addLayout(buttons);
    layout->addLayout(body, 1);
    resize(680, 460);

    sortOnTitleClick();
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancela_, &QPushButton::clicked, this, &QDialog::reject);
}

void ClassificationSearchDialog::setCodeMask(const QString& hostMask) {
    // The host's "9" is an optional digit, Qt's "0"; its third part is the blank.
    const QStringList parts = hostMask.split(u';');
    // Part 1 is dropped: "9.9.99.99.99;1;_" becomes "0.0.00.00.00;_", and a mask without a third
    // part gets "_" as its blank.
    QString mask = parts.value(0);
    mask.replace(u'9', u'0');
    codigo_->setInputMask(mask + u';' + parts.value(2, QStringLiteral("_")));
}

void ClassificationSearchDialog::showEvent(QShowEvent* event) {
    LookupDialog::showEvent(event);
    // Runs on every show, not only the first, with no parameters; with no command set the grid
    // stays empty until a search.
    if (!command_.isEmpty()) load({command_, {}});
}

void ClassificationSearchDialog::searchByCode() {
    // displayText keeps the mask's literals and its unfilled positions, which is the form
    // classificationByCode reads.
    load(lookup::classificationByCode(kind_, codigo_->displayText()));
    descricao_->clear();
}

void ClassificationSearchDialog::searchByName() {
    codigo_->clear();
    load(lookup::classificationByName(kind_, descricao_->text()));
}

bool ClassificationSearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == codigo_ || watched == descricao_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter =
            (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
        if (enter) {
            // Enter moves on to the list.
            if (event->type() == QEvent::KeyPress) grid()->setFocus();
            // Both press and release of Enter are consumed, so Enter never reaches the field and
            // never triggers the search below; only the press moves focus.
            return true;
        }
        // Every other released key reruns the search. Auto-repeat releases are skipped, so a held
        // key searches once, when it is let go.
        if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) {
            if (watched == codigo_)
                searchByCode();
            else
                searchByName();
        }
    }
    return LookupDialog::eventFilter(watched, event);
}

} // namespace sigap
