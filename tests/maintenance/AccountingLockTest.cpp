/*
 * Tests trava::altera, which moves the accounting lock (TRAVA and TRAVADIARIO in CADCLI, set
 * together) after asking through a ScriptedPort, along with the release keys it may demand. Each
 * case sets TRAVA and the final lock TRAVAFINAL with locks(), calls altera for month mes on the
 * fixed day kHoje, then checks the result, the last message, the stored lock and the LOG rows. A
 * new lock before TRAVAFINAL opens a release dialog. Its key must be the representative's
 * signature over that day's request, the master key, or the old form's key of the day. The
 * ReleaseKey tests cover the old-form key and reading Settings.
 */
#include "maintenance/AccountingLock.h"
#include "data/DataModule.h"
#include "maintenance/MasterKey.h"
#include "maintenance/QtPrinting.h"
#include "maintenance/ReleaseKey.h"
#include "support/HostInstallation.h"
#include "support/Representative.h"
#include "support/ScriptedPort.h"

#include <gtest/gtest.h>
#include <optional>

using namespace sigap;
using namespace sigap::params;
using sigap::test::HostInstallation;
using sigap::test::ScriptedPort;

namespace {

// A fixed day, passed both to altera and to the requests, so keys of the day and requests come out
// the same on every run.
const QDate kHoje(2024, 6, 14);
const QString kMestra = QStringLiteral("MESTRA-DO-REPRESENTANTE");

// Messages are compared verbatim, '\r' breaks included.
const QString kSuperior = QStringLiteral(
    "TRAVA NÃO PODE SER ALTERADA PARA MÊS SUPERIOR \rA trava só pode ser alterada para uma data "
    "superior através do lançamento de rotina. Efetue o lançamento de rotina para que o sistema "
    "recoloque a trava!\r\rObs: Essa medida foi adotada para evitar que a trava seja removida "
    "para mudar algo na contabilidade e o diário não seja relançado, causando assim divergência "
    "de informações entre o contas e o diário.");
const QString kRetirar =
    QStringLiteral("Volte apenas para o mês anterior! Não é permitida retirar a trava!");
const QString kMaisDeUm =
    QStringLiteral("Volte apenas para o mês anterior! Não é permitido voltar mais de 1 mes!");

// Dates in 2024, the year every case runs in.
QDate d(int month, int day) {
    return QDate(2024, month, day);
}

class AccountingLock : public ::testing::Test {
protected:
    void SetUp() override { dm.connectCurrent(); }

    // Sets TRAVA and TRAVADIARIO to the same date, and sets TRAVAFINAL; an invalid QDate stores
    // NULL. LOG is emptied so audit() sees only the rows of the call that follows.
    void locks(QDate trava, QDate travaFinal) {
        inst.execute("update CADCLI set TRAVA = ?, TRAVADIARIO = ?, TRAVAFINAL = ?",
                     {trava.isValid() ? db::Value(trava) : db::Value(),
                      trava.isValid() ? db::Value(trava) : db::Value(),
                      travaFinal.isValid() ? db::Value(travaFinal) : db::Value()});
        inst.execute("delete from LOG");
    }
    // The column as dd/MM/yyyy, or "-" for NULL.
    QString stored(const char* column) {
        const db::Value v =
            inst.scalar(QStringLiteral("select %1 from CADCLI").arg(QLatin1String(column)));
        return v.isNull() ? QStringLiteral("-") : v.toDate().toString("dd/MM/yyyy");
    }
    // Each LOG row in ID order as USUARIO|ACAO|TIPO|CODIGO; DATA must be the real current date,
    // not kHoje, and HORA must be set.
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

    // The request the installation makes today for `mes`, as the representative signs it.
    chave::Pedido pedido(int mes, QDate dia = kHoje) {
        // Reads the lock as stored now, so after locks() it yields the same request altera builds.
        const trava::Estado e = trava::le(dm);
        return chave::Pedido::de(e.nome, e.cgc, e.trava, e.travaFinal, mes, dia);
    }

    HostInstallation inst{{.previousYear = false}};
    TDM dm{inst.iniPath()};
    ScriptedPort port;
    test::Representative rep;
    // Settings with the representative's public key and the master key's hash at the minimum
    // iteration count; no old-form secret is set.
    chave::Settings chaves = [this] {
        chave::Settings s;
        s.iniPath = inst.iniPath();
        s.chavePublica = rep.publicKey();
        s.chaveMestraHash = chave::hashMestra(kMestra, chave::kMinimoIteracoes);
        return s;
    }();
};

TEST_F(AccountingLock, MonthList) {
    // Month 0 means no lock; novaTrava gives the last day of a month: 29 February in leap 2024, 28
    // in 2023, and an invalid date for 0.
    const QStringList m = trava::meses();
    ASSERT_EQ(m.size(), 13);
    EXPECT_EQ(m[0], QStringLiteral("00 - SEM TRAVA"));
    EXPECT_EQ(m[3], QStringLiteral("03 - MARÇO"));
    EXPECT_EQ(m[12], QStringLiteral("12 - DEZEMBRO"));
    EXPECT_EQ(trava::novaTrava(2, 2024), d(2, 29));
    EXPECT_EQ(trava::novaTrava(2, 2023), QDate(2023, 2, 28));
    EXPECT_FALSE(trava::novaTrava(0, 2024).isValid());
}

TEST_F(AccountingLock, EveryCaseOfTheRules) {
    using R = trava::Resultado;
    // What is typed in the release dialog; Nenhuma: "Cancelar", or no dialog.
    enum class Chave { Nenhuma, Assinada, DeOntem, DeOutroPedido, DeOutroPar, Mestra, Errada };
    // A second representative, whose signatures come from another key pair.
    const test::Representative outro;
    // From a lock of 31/05, month 4 gives 30/04, month 3 is two back and refused, 5 or later is
    // refused as forward, and 0 is refused outside January. With TRAVAFINAL 30/04, month 4 needs
    // no key; with 31/05 the new lock falls before it and the dialog opens. No lock at all is
    // refused like a later month.
    const struct Case {
        const char* label;
        QDate trava, travaFinal;
        int mes;
        QList<bool> answers;
        bool dialog; // the release dialog opens
        Chave key;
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
         Chave::Nenhuma,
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
         Chave::Nenhuma,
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
         Chave::Nenhuma,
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
         Chave::Nenhuma,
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
         Chave::Nenhuma,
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
         Chave::Nenhuma,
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
         Chave::Nenhuma,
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
         Chave::Nenhuma,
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
         Chave::Nenhuma,
         R::Alterada,
         "Atenção",
         "Trava alterada! Boa sorte!",
         "30/04/2024"},
        {"before the final lock, the representative's key",
         d(5, 31),
         d(5, 31),
         4,
         {true},
         true,
         Chave::Assinada,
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
         Chave::Mestra,
         R::Alterada,
         "Atenção",
         "Trava alterada! Boa sorte!",
         "30/04/2024"},
        {"key of another day",
         d(5, 31),
         d(5, 31),
         4,
         {true},
         true,
         Chave::DeOntem,
         R::ChaveInvalida,
         "Atenção",
         "Chave Inválida!!!",
         "31/05/2024"},
        {"key of another request",
         d(5, 31),
         d(5, 31),
         4,
         {true},
         true,
         Chave::DeOutroPedido,
         R::ChaveInvalida,
         "Atenção",
         "Chave Inválida!!!",
         "31/05/2024"},
        {"key of a second key pair",
         d(5, 31),
         d(5, 31),
         4,
         {true},
         true,
         Chave::DeOutroPar,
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
         Chave::Nenhuma,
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
         Chave::Mestra,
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
         Chave::Errada,
         R::ChaveInvalida,
         "Atenção",
         "Chave Inválida!!!",
         "31/01/2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from its own lock, an empty LOG and no messages shown.
        locks(c.trava, c.travaFinal);
        port.shown.clear();
        // Scripted answers to the yes/no question, in order.
        port.answer(c.answers);
        // The request as the installation builds it now, from the lock just set.
        const chave::Pedido esperado = pedido(c.mes);
        std::optional<QString> key;
        switch (c.key) {
        case Chave::Nenhuma:
            break;
        case Chave::Assinada:
            key = rep.sign(esperado);
            break;
        case Chave::DeOntem:
            // The same request, signed for the day before kHoje.
            key = rep.sign(pedido(c.mes, kHoje.addDays(-1)));
            break;
        case Chave::DeOutroPedido:
            // A signed request for the previous month, not the one asked.
            key = rep.sign(pedido(c.mes - 1));
            break;
        case Chave::DeOutroPar:
            key = outro.sign(esperado);
            break;
        case Chave::Mestra:
            // With spaces and lower case added, the master key must still release, so it is
            // compared trimmed and ignoring case.
            key = QStringLiteral(" ") + kMestra.toLower() + QStringLiteral(" ");
            break;
        case Chave::Errada:
            key = QStringLiteral("123");
            break;
        }
        QString asked;
        // Stands in for the dialog: records the ID it shows and returns the typed key, or nullopt
        // as for Cancelar.
        const auto pede = [&](const QString& id) {
            asked = id;
            return key;
        };
        EXPECT_EQ(trava::altera(dm, port, c.mes, "maria", chaves, pede, kHoje), c.result);
        // The ID carries the request as the representative signs it.
        EXPECT_EQ(asked, c.dialog ? esperado.id() : QString());
        ASSERT_FALSE(port.shown.isEmpty());
        EXPECT_EQ(port.shown.last().title, c.title);
        EXPECT_EQ(port.shown.last().text, c.text);
        EXPECT_EQ(stored("TRAVA"), c.after);
        EXPECT_EQ(stored("TRAVADIARIO"), c.after); // set together
        const QString old = c.trava.isValid() ? c.trava.toString("dd/MM/yyyy") : "SEM TRAVA";
        const QString now = c.after == u"-" ? QStringLiteral("SEM TRAVA") : c.after;
        // The requested lock as the audit text shows it, where month 0 gives SEM TRAVA. For
        // "removed in January, wrong key" the row reads NEW:SEM TRAVA, OLD:31/01/2024 and the ID.
        const QString pedida = trava::novaTrava(c.mes, 2024).isValid()
                                   ? trava::novaTrava(c.mes, 2024).toString("dd/MM/yyyy")
                                   : QStringLiteral("SEM TRAVA");
        // A refused key leaves the attempt in the audit log, never the key.
        EXPECT_EQ(audit(),
                  c.result == R::Alterada
                      ? QStringList{"maria|ALT. TRAVA CONTAB.|SIGAP|NEW:" + now + ", OLD:" + old}
                  : c.result == R::ChaveInvalida
                      ? QStringList{"maria|CHAVE TRAVA RECUSADA|SIGAP|NEW:" + pedida +
                                    ", OLD:" + old + ", ID:" + esperado.id()}
                      : QStringList());
        // What was typed is never repeated to the user.
        if (key && key->trimmed().size() > 2) {
            for (const auto& s : port.shown)
                EXPECT_FALSE(s.text.contains(key->trimmed(), Qt::CaseInsensitive));
        }
    }
}

// No key setting at all: said so, with where to set it, before any key is asked.
TEST_F(AccountingLock, WithoutSettingsTheUserIsToldWhereToSetTheKey) {
    // A case that needs a key: the final lock is 31/05 and month 4 goes before it.
    locks(d(5, 31), d(5, 31));
    // Default Settings: no key of any kind, only the ini path.
    chave::Settings nenhuma;
    nenhuma.iniPath = inst.iniPath();
    port.answer({true});
    bool asked = false;
    EXPECT_EQ(trava::altera(
                  dm, port, 4, "maria", nenhuma,
                  [&](const QString&) {
                      asked = true;
                      return std::optional<QString>(QStringLiteral("MESTRA"));
                  },
                  kHoje),
              trava::Resultado::SemConfiguracao);
    // Refused before the dialog, so the callback never runs.
    EXPECT_FALSE(asked);
    // The message is chave::impedimento's text and names the ini file.
    EXPECT_EQ(port.shown.last().text, *chave::impedimento(nenhuma));
    EXPECT_TRUE(port.shown.last().text.contains(inst.iniPath()));
    EXPECT_EQ(stored("TRAVA"), "31/05/2024");
    EXPECT_TRUE(audit().isEmpty());
}

// An installation of the old form: the numeric ID and its key of the day.
TEST_F(AccountingLock, TheOldFormStillReleases) {
    locks(d(5, 31), d(5, 31));
    chave::Settings antiga;
    antiga.iniPath = inst.iniPath();
    // Only the old-form secret is set, so the dialog's ID is numeric and its key is chaveDoDia of
    // the secret, the ID and the day.
    antiga.segredo = QStringLiteral("segredo compartilhado");
    port.answer({true});
    EXPECT_EQ(trava::altera(
                  dm, port, 4, "maria", antiga,
                  [&](const QString& id) {
                      return std::optional<QString>(
                          chave::chaveDoDia(antiga.segredo, id.toInt(), kHoje));
                  },
                  kHoje),
              trava::Resultado::Alterada);
    EXPECT_EQ(stored("TRAVA"), "30/04/2024");
}

// The lock and its audit row go together: a refused audit row leaves the
// lock where it was. A quote in the user name is only text.
TEST_F(AccountingLock, LockAndAuditRowCommitTogether) {
    // No final lock, so no key is asked and the callback may be empty.
    locks(d(5, 31), {});
    inst.execute("CREATE EXCEPTION EX_LOG 'Auditoria indisponível'");
    // The trigger makes the LOG insert fail for user bloqueado; the lock change must fail with it.
    inst.execute("CREATE TRIGGER LOG_BI2 FOR LOG BEFORE INSERT POSITION 5 AS BEGIN IF "
                 "(NEW.USUARIO = 'bloqueado') THEN EXCEPTION EX_LOG; END");
    port.answer({true});
    // Falhou leaves both lock columns at 31/05 and shows the exception's text.
    EXPECT_EQ(trava::altera(dm, port, 4, "bloqueado", chaves, {}, kHoje), trava::Resultado::Falhou);
    EXPECT_EQ(stored("TRAVA"), "31/05/2024");
    EXPECT_EQ(stored("TRAVADIARIO"), "31/05/2024");
    EXPECT_TRUE(port.shown.last().text.contains(QStringLiteral("Auditoria indisponível")));
    EXPECT_TRUE(audit().isEmpty());

    port.answer({true});
    // The quote in d'Ávila is stored as part of the name.
    EXPECT_EQ(trava::altera(dm, port, 4, "d'Ávila", chaves, {}, kHoje), trava::Resultado::Alterada);
    EXPECT_EQ(audit(), QStringList{"d'Ávila|ALT. TRAVA CONTAB.|SIGAP|NEW:30/04/2024, "
                                   "OLD:31/05/2024"});
}

TEST(ReleaseKey, TheOldFormDerivesFromIdDayAndSecret) {
    // The old key is short, at most 8 characters, and changes with the ID, the day and the secret.
    const QString k = chave::chaveDoDia("s", 12, kHoje);
    EXPECT_FALSE(k.isEmpty());
    EXPECT_LE(k.size(), 8);
    EXPECT_EQ(chave::chaveDoDia("s", 12, kHoje), k); // the tool and the dialog agree
    EXPECT_NE(chave::chaveDoDia("s", 13, kHoje), k);
    EXPECT_NE(chave::chaveDoDia("s", 12, kHoje.addDays(1)), k);
    EXPECT_NE(chave::chaveDoDia("t", 12, kHoje), k);
    // An empty secret or an ID outside 0..kMaiorId gives no key, so nothing can match it.
    EXPECT_TRUE(chave::chaveDoDia({}, 12, kHoje).isEmpty());
    EXPECT_TRUE(chave::chaveDoDia("s", -1, kHoje).isEmpty());
    EXPECT_TRUE(chave::chaveDoDia("s", chave::kMaiorId + 1, kHoje).isEmpty());
    EXPECT_FALSE(chave::chaveDoDia("s", chave::kMaiorId, kHoje).isEmpty());
    // confereAntiga accepts only the exact key; an extra character, a wrong or empty key, or an
    // empty secret are all refused.
    EXPECT_TRUE(chave::confereAntiga("s", 12, kHoje, k));
    EXPECT_FALSE(chave::confereAntiga("s", 12, kHoje, k + "1"));
    EXPECT_FALSE(chave::confereAntiga("s", 12, kHoje, "ABC"));
    EXPECT_FALSE(chave::confereAntiga("s", 12, kHoje, {}));
    EXPECT_FALSE(chave::confereAntiga({}, 12, kHoje, k));
}

TEST(ReleaseKey, SettingsComeFromTheirOwnSectionOfSircaIni) {
    HostInstallation inst{{.previousYear = false}};
    // An ini without [SIGAP_TRAVA] gives no key but keeps the path.
    const chave::Settings vazio = chave::Settings::load(inst.iniPath());
    EXPECT_FALSE(vazio.algumaChave());
    EXPECT_EQ(vazio.iniPath, inst.iniPath());
    // Values are read as written, the inner space included, from CRLF lines.
    ASSERT_TRUE(test::appendToIni(inst.iniPath(), "\r\n[SIGAP_TRAVA]\r\nSegredoLiberacao=abc\r\n"
                                                  "ChaveMestra=XYZW\r\nChavePublica=AB CD\r\n"
                                                  "ChaveMestraHash=pbkdf2-sha256$1$x$y\r\n"));
    const chave::Settings s = chave::Settings::load(inst.iniPath());
    EXPECT_EQ(s.segredo, "abc");
    EXPECT_EQ(s.chaveMestra, "XYZW");
    EXPECT_EQ(s.chavePublica, "AB CD");
    EXPECT_EQ(s.chaveMestraHash, "pbkdf2-sha256$1$x$y");
}

} // namespace
