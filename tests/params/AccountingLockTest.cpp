/*
 * Checks the accounting lock rules of trava::altera, which moves TRAVA and TRAVADIARIO in CADCLI,
 * and the release key of chave. altera receives the chosen month, the user, the key settings, the
 * installation id, a callback that opens the release dialog, and today's date. It asks for
 * confirmation through the port and writes the lock together with one LOG row. In the cases below,
 * the dialog opens when the new lock falls before TRAVAFINAL. The key tests check that chaveDoDia
 * depends on the secret, the id and the day, and how aceita and Settings::load behave.
 */
#include "params/AccountingLock.h"
#include "data/DataModule.h"
#include "params/QtPrinting.h"
#include "params/ReleaseKey.h"
#include "support/HostInstallation.h"
#include "support/ScriptedPort.h"

#include <gtest/gtest.h>
#include <optional>

using namespace sigap;
using namespace sigap::params;
using sigap::test::HostInstallation;
using sigap::test::ScriptedPort;

namespace {

// A fixed today is passed to altera and to chaveDoDia, so the key of the day is the same in the
// test and in the check.
const QDate kHoje(2024, 6, 14);
const int kId = 4711;
// The secret for the key of the day and the master key; the cases show the master key accepted
// when trimmed and in any letter case.
const chave::Settings kChaves{QStringLiteral("segredo do representante"), QStringLiteral("MESTRA")};

// Shown under OPERAÇÃO CANCELADA when the chosen month is the lock's own month or a later one, or
// when there is no lock.
const QString kSuperior = QStringLiteral(
    "TRAVA NÃO PODE SER ALTERADA PARA MÊS SUPERIOR \rA trava só pode ser alterada para uma data "
    "superior através do lançamento de rotina. Efetue o lançamento de rotina para que o sistema "
    "recoloque a trava!\r\rObs: Essa medida foi adotada para evitar que a trava seja removida "
    "para mudar algo na contabilidade e o diário não seja relançado, causando assim divergência "
    "de informações entre o contas e o diário.");
// Shown when month 0, meaning no lock, is chosen outside January.
const QString kRetirar =
    QStringLiteral("Volte apenas para o mês anterior! Não é permitida retirar a trava!");
// Shown when the chosen month is more than one before the lock's month, such as month 3 against a
// lock in month 5.
const QString kMaisDeUm =
    QStringLiteral("Volte apenas para o mês anterior! Não é permitido voltar mais de 1 mes!");

QDate d(int month, int day) {
    return QDate(2024, month, day);
}

class AccountingLock : public ::testing::Test {
protected:
    void SetUp() override { dm.connectCurrent(); }

    // Sets TRAVA and TRAVADIARIO to the same date and sets TRAVAFINAL, using NULL for an invalid
    // QDate. It then empties LOG so audit() sees only the rows of the call under test.
    void locks(QDate trava, QDate travaFinal) {
        inst.execute("update CADCLI set TRAVA = ?, TRAVADIARIO = ?, TRAVAFINAL = ?",
                     {trava.isValid() ? db::Value(trava) : db::Value(),
                      trava.isValid() ? db::Value(trava) : db::Value(),
                      travaFinal.isValid() ? db::Value(travaFinal) : db::Value()});
        inst.execute("delete from LOG");
    }
    // Gives the column as dd/MM/yyyy text, or "-" when it is null.
    QString stored(const char* column) {
        const db::Value v =
            inst.scalar(QStringLiteral("select %1 from CADCLI").arg(QLatin1String(column)));
        return v.isNull() ? QStringLiteral("-") : v.toDate().toString("dd/MM/yyyy");
    }
    // Gives the LOG rows in ID order as USUARIO|ACAO|TIPO|CODIGO. For each row it also checks that
    // DATA is today's date and that HORA is set.
    QStringList audit() {
        QStringList out;
        db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
        db::Query q(tr, "select USUARIO, ACAO, TIPO, CODIGO, DATA, HORA from LOG order by ID");
        q.open();
        while (q.next()) {
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString()}
                       .join(u'|');
            EXPECT_EQ(q.value(4).toDate(), QDate::currentDate());
            EXPECT_FALSE(q.value(5).isNull());
        }
        return out;
    }

    HostInstallation inst{{.previousYear = false}};
    TDM dm{inst.iniPath()};
    ScriptedPort port;
};

// meses() has 13 entries, with index 0 meaning no lock. novaTrava gives the month's last day: 29
// for February of a leap year, 28 otherwise, and an invalid date for month 0.
TEST_F(AccountingLock, MonthList) {
    const QStringList m = trava::meses();
    ASSERT_EQ(m.size(), 13);
    EXPECT_EQ(m[0], QStringLiteral("00 - SEM TRAVA"));
    EXPECT_EQ(m[3], QStringLiteral("03 - MARÇO"));
    EXPECT_EQ(m[12], QStringLiteral("12 - DEZEMBRO"));
    EXPECT_EQ(trava::novaTrava(2, 2024), d(2, 29));
    EXPECT_EQ(trava::novaTrava(2, 2023), QDate(2023, 2, 28));
    EXPECT_FALSE(trava::novaTrava(0, 2024).isValid());
}

// Each case sets the locks, queues the answers, runs altera and checks the result, whether and
// with which id the dialog opened, the last message, both lock columns and the audit. For example,
// a lock at the end of month 5 with month 4 chosen moves to the end of month 4, while month 3 is
// two months back and is refused.
TEST_F(AccountingLock, EveryCaseOfTheRules) {
    using R = trava::Resultado;
    const std::optional<QString> nenhuma; // the release dialog must not open
    const struct Case {
        const char* label;
        QDate trava, travaFinal;
        int mes;
        QList<bool> answers;
        bool dialog;                // the release dialog opens
        std::optional<QString> key; // typed there; none: "Cancelar"
        R result;
        QString title, text; // the last message
        QString after;       // TRAVA afterwards
    } cases[] = {
        {"back one month",
         d(5, 31),
         {},
         4,
         {true},
         false,
         nenhuma,
         R::Alterada,
         "Atenção",
         "Trava alterada! Boa sorte!",
         "30/04/2024"},
        {"two months back",
         d(5, 31),
         {},
         3,
         {},
         false,
         nenhuma,
         R::Recusada,
         "Atenção",
         kMaisDeUm,
         "31/05/2024"},
        {"the same month",
         d(5, 31),
         {},
         5,
         {},
         false,
         nenhuma,
         R::Recusada,
         "OPERAÇÃO CANCELADA",
         kSuperior,
         "31/05/2024"},
        {"a later month",
         d(5, 31),
         {},
         6,
         {},
         false,
         nenhuma,
         R::Recusada,
         "OPERAÇÃO CANCELADA",
         kSuperior,
         "31/05/2024"},
        {"removed outside January",
         d(5, 31),
         {},
         0,
         {},
         false,
         nenhuma,
         R::Recusada,
         "Atenção",
         kRetirar,
         "31/05/2024"},
        {"no lock",
         {},
         {},
         3,
         {},
         false,
         nenhuma,
         R::Recusada,
         "OPERAÇÃO CANCELADA",
         kSuperior,
         "-"},
        {"No to the question",
         d(5, 31),
         {},
         4,
         {false},
         false,
         nenhuma,
         R::Desistiu,
         "Atenção",
         "Deseja realmente alterar a data da trava?",
         "31/05/2024"},
        {"removed in January",
         d(1, 31),
         {},
         0,
         {true},
         false,
         nenhuma,
         R::Alterada,
         "Atenção",
         "Trava alterada! Boa sorte!",
         "-"},
        {"on the final lock",
         d(5, 31),
         d(4, 30),
         4,
         {true},
         false,
         nenhuma,
         R::Alterada,
         "Atenção",
         "Trava alterada! Boa sorte!",
         "30/04/2024"},
        {"before the final lock, key of the day",
         d(5, 31),
         d(5, 31),
         4,
         {true},
         true,
         chave::chaveDoDia(kChaves.segredo, kId, kHoje),
         R::Alterada,
         "Atenção",
         "Trava alterada! Boa sorte!",
         "30/04/2024"},
        {"read out with leading zeros",
         d(5, 31),
         d(5, 31),
         4,
         {true},
         true,
         "000" + chave::chaveDoDia(kChaves.segredo, kId, kHoje),
         R::Alterada,
         "Atenção",
         "Trava alterada! Boa sorte!",
         "30/04/2024"},
        {"the master key",
         d(5, 31),
         d(5, 31),
         4,
         {true},
         true,
         QStringLiteral(" mestra "),
         R::Alterada,
         "Atenção",
         "Trava alterada! Boa sorte!",
         "30/04/2024"},
        {"key of another ID",
         d(5, 31),
         d(5, 31),
         4,
         {true},
         true,
         chave::chaveDoDia(kChaves.segredo, kId + 1, kHoje),
         R::ChaveInvalida,
         "Atenção",
         "Chave Inválida!!!",
         "31/05/2024"},
        {"key of another day",
         d(5, 31),
         d(5, 31),
         4,
         {true},
         true,
         chave::chaveDoDia(kChaves.segredo, kId, kHoje.addDays(-1)),
         R::ChaveInvalida,
         "Atenção",
         "Chave Inválida!!!",
         "31/05/2024"},
        {"Cancelar",
         d(5, 31),
         d(5, 31),
         4,
         {true},
         true,
         nenhuma,
         R::Cancelada,
         "Atenção",
         "Deseja realmente alterar a data da trava?",
         "31/05/2024"},
        {"removed in January past the final lock",
         d(1, 31),
         d(1, 31),
         0,
         {true},
         true,
         QStringLiteral("MESTRA"),
         R::Alterada,
         "Atenção",
         "Trava alterada! Boa sorte!",
         "-"},
        {"removed in January, wrong key",
         d(1, 31),
         d(1, 31),
         0,
         {true},
         true,
         QStringLiteral("123"),
         R::ChaveInvalida,
         "Atenção",
         "Chave Inválida!!!",
         "31/01/2024"},
    };
    // A final lock at the end of month 5 requires the release key to go back to month 4; one at
    // the end of month 4 does not. A key with leading zeros is still accepted, and a key of
    // another id or day is refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        locks(c.trava, c.travaFinal);
        port.shown.clear();
        // Queues the replies to this case's confirmation question.
        port.answer(c.answers);
        int asked = -1;
        // The release-dialog callback records the id it receives and returns the case's key; an
        // empty optional means Cancelar.
        const auto pede = [&](int id) {
            asked = id;
            return c.key;
        };
        EXPECT_EQ(trava::altera(dm, port, c.mes, "maria", kChaves, kId, pede, kHoje), c.result);
        // The dialog must be opened with kId, and not at all when the case expects none.
        EXPECT_EQ(asked, c.dialog ? kId : -1);
        ASSERT_FALSE(port.shown.isEmpty());
        EXPECT_EQ(port.shown.last().title, c.title);
        EXPECT_EQ(port.shown.last().text, c.text);
        EXPECT_EQ(stored("TRAVA"), c.after);
        EXPECT_EQ(stored("TRAVADIARIO"), c.after); // set together
        const bool changed = c.result == R::Alterada;
        // Audit texts show a missing lock as SEM TRAVA and a date as dd/MM/yyyy.
        const QString old = c.trava.isValid() ? c.trava.toString("dd/MM/yyyy") : "SEM TRAVA";
        const QString now = c.after == u"-" ? QStringLiteral("SEM TRAVA") : c.after;
        // A changed lock writes exactly one LOG row, user|ACAO|TIPO|NEW:new, OLD:old; any other
        // result writes none.
        EXPECT_EQ(audit(), changed ? QStringList{"maria|ALT. TRAVA CONTAB.|SIGAP|NEW:" + now +
                                                 ", OLD:" + old}
                                   : QStringList());
        // What was typed is never repeated to the user.
        if (c.key && c.key->trimmed().size() > 2) {
            // Keys of two characters or fewer after trimming are not checked against the messages.
            for (const auto& s : port.shown)
                EXPECT_FALSE(s.text.contains(c.key->trimmed(), Qt::CaseInsensitive));
        }
    }
}

TEST_F(AccountingLock, WithoutSettingsNoKeyReleases) {
    // Empty settings reject all three tries: the key of the day computed with the real secret, the
    // word MESTRA, and an empty entry. The lock stays where it was.
    locks(d(5, 31), d(5, 31));
    for (const QString& typed :
         {chave::chaveDoDia(kChaves.segredo, kId, kHoje), QStringLiteral("MESTRA"), QString()}) {
        port.answer({true});
        EXPECT_EQ(trava::altera(
                      dm, port, 4, "maria", chave::Settings{}, kId,
                      [&](int) { return std::optional<QString>(typed); }, kHoje),
                  trava::Resultado::ChaveInvalida);
    }
    EXPECT_EQ(stored("TRAVA"), "31/05/2024");
}

// The lock and its audit row go together: a refused audit row leaves the
// lock where it was. A quote in the user name is only text.
TEST_F(AccountingLock, LockAndAuditRowCommitTogether) {
    // A lock at the end of month 5 and no final lock, so the release dialog is not involved and an
    // empty callback is passed.
    locks(d(5, 31), {});
    inst.execute("CREATE EXCEPTION EX_LOG 'Auditoria indisponível'");
    // The trigger rejects LOG inserts only for the user 'bloqueado'. altera then fails on its
    // audit row, must leave both lock columns unchanged, and shows the database message.
    inst.execute("CREATE TRIGGER LOG_BI2 FOR LOG BEFORE INSERT POSITION 5 AS BEGIN IF "
                 "(NEW.USUARIO = 'bloqueado') THEN EXCEPTION EX_LOG; END");
    port.answer({true});
    EXPECT_EQ(trava::altera(dm, port, 4, "bloqueado", kChaves, kId, {}, kHoje),
              trava::Resultado::Falhou);
    EXPECT_EQ(stored("TRAVA"), "31/05/2024");
    EXPECT_EQ(stored("TRAVADIARIO"), "31/05/2024");
    EXPECT_TRUE(port.shown.last().text.contains(QStringLiteral("Auditoria indisponível")));
    EXPECT_TRUE(audit().isEmpty());

    port.answer({true});
    // The audit row keeps the name exactly as given, and the lock moves.
    EXPECT_EQ(trava::altera(dm, port, 4, "d'Ávila", kChaves, kId, {}, kHoje),
              trava::Resultado::Alterada);
    EXPECT_EQ(audit(), QStringList{"d'Ávila|ALT. TRAVA CONTAB.|SIGAP|NEW:30/04/2024, "
                                   "OLD:31/05/2024"});
}

TEST(ReleaseKey, DerivedFromIdDayAndSecret) {
    // The key depends on the secret, the id and the day: changing any one of them changes it, and
    // the same inputs give it again.
    const QString k = chave::chaveDoDia("s", 12, kHoje);
    EXPECT_FALSE(k.isEmpty());
    // At most eight characters, and read as a number it stays below 100000000.
    EXPECT_LE(k.size(), 8);
    EXPECT_EQ(k.toULongLong() < 100000000ULL, true);
    EXPECT_EQ(chave::chaveDoDia("s", 12, kHoje), k); // the tool and the dialog agree
    EXPECT_NE(chave::chaveDoDia("s", 13, kHoje), k);
    EXPECT_NE(chave::chaveDoDia("s", 12, kHoje.addDays(1)), k);
    EXPECT_NE(chave::chaveDoDia("t", 12, kHoje), k);
    // An empty secret, an id of -1 or an id above kMaiorId gives an empty key; kMaiorId itself
    // still gives one.
    EXPECT_TRUE(chave::chaveDoDia({}, 12, kHoje).isEmpty());
    EXPECT_TRUE(chave::chaveDoDia("s", -1, kHoje).isEmpty());
    EXPECT_TRUE(chave::chaveDoDia("s", chave::kMaiorId + 1, kHoje).isEmpty());
    EXPECT_FALSE(chave::chaveDoDia("s", chave::kMaiorId, kHoje).isEmpty());

    // With only a secret set, aceita takes the exact key and refuses a longer one, letters, and an
    // empty entry.
    const chave::Settings soSegredo{"s", {}};
    EXPECT_TRUE(chave::aceita(soSegredo, 12, kHoje, k));
    EXPECT_FALSE(chave::aceita(soSegredo, 12, kHoje, k + "1"));
    EXPECT_FALSE(chave::aceita(soSegredo, 12, kHoje, "ABC"));
    EXPECT_FALSE(chave::aceita(soSegredo, 12, kHoje, {}));
}

TEST(ReleaseKey, SettingsComeFromTheirOwnSectionOfSircaIni) {
    HostInstallation inst{{.previousYear = false}};
    // A fresh installation has no secret in its ini file.
    EXPECT_TRUE(chave::Settings::load(inst.iniPath()).segredo.isEmpty());
    QFile f(inst.iniPath());
    ASSERT_TRUE(f.open(QIODevice::Append));
    // Appends a [SIGAP_TRAVA] section with CRLF line ends; load then reads SegredoLiberacao and
    // ChaveMestra from it.
    f.write("\r\n[SIGAP_TRAVA]\r\nSegredoLiberacao=abc\r\nChaveMestra=XYZW\r\n");
    f.close();
    const chave::Settings s = chave::Settings::load(inst.iniPath());
    EXPECT_EQ(s.segredo, "abc");
    EXPECT_EQ(s.chaveMestra, "XYZW");
}

} // namespace
