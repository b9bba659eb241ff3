// Opens the trial-balance window on an installation (a demo), recalculates or
// shows a balance and saves the window as OUT.png, and every printout the
// window produced as OUT-<n>.pdf, for looking at them.
//
//   sigap_balancete_shot SIRCA.INI OUT MONTH TYPE [ENTITY] [recalc] [ledger ROW] [errors]
//                        [print]
//   sigap_balancete_shot SIRCA.INI OUT lookups   (the three lookup dialogs, typed into)
#include "balance/ui/TrialBalanceWindow.h"
#include "data/ConsolePort.h"
#include "data/DataModule.h"
#include "lookup/ui/ClassificationSearchDialog.h"
#include "lookup/ui/EntitySearchDialog.h"
#include "lookup/ui/TextSearchDialog.h"
#include "widgets/TitlePanel.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

using namespace sigap;

namespace {

// Messages on stderr; every question answered Yes.
class ShotPort : public ConsolePort {
public:
    ShotPort() : ConsolePort(stderr, true) {}
};

// Pending events are handled first so the widget is painted in its latest state before grab(); on
// failure the path goes to stderr and false is returned.
bool save(QWidget& w, const QString& path) {
    QApplication::processEvents();
    if (w.grab().save(path)) return true;
    std::fprintf(stderr, "não foi possível gravar %s\n", qPrintable(path));
    return false;
}

// Builds the three lookup dialogs, types into the text and classification ones, and saves all
// three only once every one is set up. The && chain stops at the first failed save, so later
// pictures are not written, and any failure returns 1.
int lookups(TDM& dm, UserPort& port, const QString& out) {
    EntitySearchDialog entities(dm, port);
    entities.show();
    TextSearchDialog text(dm, port);
    text.TABELA = QStringLiteral("FONRO");
    text.CAMPO = QStringLiteral("DESCRICAO");
    text.openCommand(QStringLiteral("select * from FONRO"));
    text.show();
    // The search text is typed into the field and pesquisarClick runs the search as the button
    // would.
    text.texto()->setText(QStringLiteral(";bloco"));
    text.pesquisarClick();
    ClassificationSearchDialog units(dm, port);
    units.setKind(lookup::ClassificationKind::Unidade);
    units.setCodeMask(QStringLiteral("999999;1;_"));
    units.setCommand(QStringLiteral("SELECT * FROM TABUNIDADE INNER JOIN DESDIS ON "
                                    "DESDIS.CODLO=TABUNIDADE.CODLO ORDER BY TABUNIDADE.PODER,"
                                    "TABUNIDADE.ORGAO,TABUNIDADE.UNIDADE"));
    units.setFilter(QStringLiteral("codlo"), QStringLiteral("9"));
    units.show();
    // The code 02 is typed and searchByCode looks it up under the command and the codlo filter set
    // above.
    units.codigo()->setText(QStringLiteral("02"));
    units.searchByCode();
    const bool ok = save(entities, out + QStringLiteral("-empresa.png")) &&
                    save(text, out + QStringLiteral("-pesquisa.png")) &&
                    save(units, out + QStringLiteral("-localiza.png"));
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Lookup mode needs exactly four arguments, the program name included; any other count goes on
    // to the balance mode below.
    if (args.size() == 4 && args[3] == QStringLiteral("lookups")) {
        TDM dm(args[1]);
        dm.connectCurrent();
        ShotPort port;
        return lookups(dm, port, args[2]);
    }
    if (args.size() < 5) {
        std::fprintf(stderr,
                     "uso: %s SIRCA.INI SAIDA MES TIPO [ENTIDADE] [recalc] [ledger LINHA] "
                     "[errors]\n",
                     argv[0]);
        return 2;
    }
    const QString out = args[2];
    try {
        TDM dm(args[1]);
        dm.connectCurrent();
        ShotPort port;
        TrialBalanceWindow w(dm, port);
        w.setHeading(QStringLiteral("Balancete SIGAP"), QColor(0, 128, 128));
        // Printouts are numbered from 1 in the order showReport is called, so with errors and
        // print both given, the first printout produced is OUT-1.pdf and the next OUT-2.pdf.
        int printed = 0;
        w.showReport = [&](const report::Document& doc) {
            const QString pdf = QStringLiteral("%1-%2.pdf").arg(out).arg(++printed);
            report::savePdf(pdf, doc);
            std::fprintf(stderr, "impresso: %s (%s)\n", qPrintable(pdf), qPrintable(doc.title));
        };
        // Any opening choice the window asks for gets 0 at once, so no dialog waits for input.
        w.chooseOpening = [] { return std::optional<int>(0); };
        w.resize(1280, 820);
        w.show();
        QApplication::processEvents();
        // MONTH and TYPE are combo indexes; toInt gives 0 for text that is not a number, which
        // selects the first item.
        w.mes()->setCurrentIndex(args[3].toInt());
        w.tipo()->setCurrentIndex(args[4].toInt());
        const QStringList rest = args.mid(5);
        // ENTITY is taken only when the first extra argument is a positive number, so a fifth
        // argument such as recalc, which toInt turns into 0, is not typed in.
        if (!rest.isEmpty() && rest[0].toInt() > 0) {
            w.entidade()->setText(rest[0]);
            w.entidadeExit();
        }
        if (rest.contains(QStringLiteral("recalc")))
            w.recalcular()->click();
        else
            w.visualizar()->click();
        // ledger ROW needs a value after the word: with rest = {5, ledger, 3} the index is 1 and
        // row 3 is double-clicked; a ledger given as the last argument is ignored.
        const qsizetype ledger = rest.indexOf(QStringLiteral("ledger"));
        if (ledger >= 0 && ledger + 1 < rest.size()) w.gridDoubleClick(rest[ledger + 1].toInt());
        // These steps run in this fixed order, whatever the order of the arguments.
        if (rest.contains(QStringLiteral("errors")))
            w.findChild<QPushButton*>(QStringLiteral("BtImprimirErros"))->click();
        if (rest.contains(QStringLiteral("print")))
            w.findChild<QPushButton*>(QStringLiteral("BtImprimir"))->click();
        QApplication::processEvents();
        if (!w.grab().save(out + QStringLiteral(".png"))) {
            std::fprintf(stderr, "não foi possível gravar %s.png\n", qPrintable(out));
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
