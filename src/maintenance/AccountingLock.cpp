/*
 * Reads the lock state from CADCLI, checks a requested month against the lock rules, and writes
 * the new lock together with an audit row in LOG. altera drives the order: it checks the user
 * name, reads the state with le, turns the month into a date with novaTrava, and takes any refusal
 * from recusa. It then asks for confirmation, asks for a release key when precisaLiberacao says
 * so, and writes with aplica. Database errors arrive as Error and end as Falhou.
 */
#include "maintenance/AccountingLock.h"

#include "data/DataModule.h"
#include "data/Error.h"

namespace sigap::params::trava {
namespace {

using db::Value;

// Stands for a null date in the audit text, as in "NEW:SEM TRAVA".
const QString kSemTrava = QStringLiteral("SEM TRAVA");

QString texto(QDate d) {
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : kSemTrava;
}

// Steps 2 and 3 of the rules: the refusal, or nothing when the move is allowed.
std::optional<std::pair<QString, QString>> recusa(const Estado& e, QDate nova) {
    // Only months are compared, never years. A dated new lock is refused unless it lies at least
    // one month before the current one, and with no current lock any dated lock is refused.
    // Example: with the lock in May, month 5 gives 5 - 5 = 0 and is refused, while month 4 gives 1
    // and passes.
    if (nova.isValid() && (!e.trava.isValid() || e.trava.month() - nova.month() < 1))
        return std::pair{
            QStringLiteral("OPERAÇÃO CANCELADA"),
            QStringLiteral(
                "TRAVA NÃO PODE SER ALTERADA PARA MÊS SUPERIOR \rA trava só pode ser alterada "
                "para uma data superior através do lançamento de rotina. Efetue o lançamento de "
                "rotina para que o sistema recoloque a trava!\r\rObs: Essa medida foi adotada "
                "para evitar que a trava seja removida para mudar algo na contabilidade e o "
                "diário não seja relançado, causando assim divergência de informações entre o "
                "contas e o diário.")};
    // Outside January the lock may go back exactly one month and may not be removed: with the lock
    // in May, month 3 gives 5 - 3 = 2 and is refused. In January every dated month fails the first
    // test, so removal is the only move left.
    if (e.trava.isValid() && e.trava.month() != 1) {
        if (!nova.isValid())
            return std::pair{QStringLiteral("Atenção"),
                             QStringLiteral("Volte apenas para o mês anterior! Não é permitida "
                                            "retirar a trava!")};
        if (e.trava.month() - nova.month() >= 2)
            return std::pair{QStringLiteral("Atenção"),
                             QStringLiteral("Volte apenas para o mês anterior! Não é permitido "
                                            "voltar mais de 1 mes!")};
    }
    return std::nullopt;
}

// Before the final lock, or removing the lock while there is one.
bool precisaLiberacao(const Estado& e, QDate nova) {
    // Removal needs the key whenever a final lock exists; a dated move needs it only when the new
    // date lands strictly before the final lock.
    if (!nova.isValid()) return e.travaFinal.isValid();
    return e.travaFinal.isValid() && nova < e.travaFinal;
}

QString mudanca(const Estado& antes, QDate nova) {
    return QStringLiteral("NEW:") + texto(nova) + QStringLiteral(", OLD:") + texto(antes.trava);
}

void audita(db::Transaction& tr, const QString& usuario, const QString& acao,
            const QString& codigo) {
    // DATA and HORA come from the database server's clock; TIPO is always SIGAP.
    db::Query(tr, QStringLiteral("INSERT INTO LOG (USUARIO, DATA, HORA, ACAO, TIPO, CODIGO) "
                                 "VALUES (?, CURRENT_DATE, CURRENT_TIME, ?, ?, ?)"))
        .execute({usuario, acao, QStringLiteral("SIGAP"), codigo});
}

void aplica(TDM& dm, const Estado& antes, QDate nova, const QString& usuario) {
    db::Transaction tr = dm.startTransaction();
    // The UPDATE has no WHERE clause, so every CADCLI row gets the value. TRAVA and TRAVADIARIO
    // always move together, and both become null on removal.
    db::Query(tr, QStringLiteral("UPDATE CADCLI SET TRAVA = ?, TRAVADIARIO = ?"))
        .execute({nova.isValid() ? Value(nova) : Value(), nova.isValid() ? Value(nova) : Value()});
    audita(tr, usuario, QStringLiteral("ALT. TRAVA CONTAB."), mudanca(antes, nova));
    tr.commit();
}

// The attempt, so that guessing leaves a trace; the key typed is no record's business.
void auditaRecusa(TDM& dm, const Estado& antes, QDate nova, const QString& usuario,
                  const QString& id) {
    // Runs in its own transaction, committed even though the lock is unchanged, so the attempt is
    // recorded while the caller is told the key was wrong.
    db::Transaction tr = dm.startTransaction();
    audita(tr, usuario, QStringLiteral("CHAVE TRAVA RECUSADA"),
           mudanca(antes, nova) + QStringLiteral(", ID:") + id);
    tr.commit();
}

} // namespace

QStringList meses() {
    return {QStringLiteral("00 - SEM TRAVA"), QStringLiteral("01 - JANEIRO"),
            QStringLiteral("02 - FEVEREIRO"), QStringLiteral("03 - MARÇO"),
            QStringLiteral("04 - ABRIL"),     QStringLiteral("05 - MAIO"),
            QStringLiteral("06 - JUNHO"),     QStringLiteral("07 - JULHO"),
            QStringLiteral("08 - AGOSTO"),    QStringLiteral("09 - SETEMBRO"),
            QStringLiteral("10 - OUTUBRO"),   QStringLiteral("11 - NOVEMBRO"),
            QStringLiteral("12 - DEZEMBRO")};
}

Estado le(TDM& dm) {
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(tr, QStringLiteral("SELECT TRAVA, TRAVAFINAL, MEXER, CLNT1, CGC FROM CADCLI"));
    q.open();
    if (!q.next()) throw Error(QStringLiteral("Cadastro do cliente (CADCLI) vazio."));
    Estado e;
    e.trava = q.value(0).toDateOrNull();
    e.travaFinal = q.value(1).toDateOrNull();
    // MEXER holds the exercise year as text. It is trimmed and converted here, and novaTrava uses
    // it as the year of the new lock.
    e.ano = toInteger(q.value(2).toString().trimmed());
    e.nome = q.value(3).toString();
    e.cgc = q.value(4).toString();
    return e;
}

int mesDaTrava(const Estado& estado) {
    return estado.trava.isValid() ? estado.trava.month() : 0;
}

QDate novaTrava(int mes, int ano) {
    // Month 0, or any month outside 1 to 12, yields a null date, meaning removal. Example: month 2
    // of a leap year gives the 29th.
    if (mes < 1 || mes > 12) return {};
    const QDate primeiro(ano, mes, 1);
    return QDate(ano, mes, primeiro.daysInMonth());
}

QString usuarioInvalido(const QString& usuario) {
    if (usuario.trimmed().isEmpty()) return QStringLiteral("Informe o usuário.");
    // The length counts the untrimmed name, while emptiness is judged after trimming.
    if (usuario.size() > kMaxUsuario)
        return QStringLiteral("O nome do usuário tem %1 caracteres; o máximo é %2.")
            .arg(usuario.size())
            .arg(kMaxUsuario);
    return {};
}

Resultado altera(TDM& dm, UserPort& port, int mes, const QString& usuario,
                 const chave::Settings& chaves, const PedeChave& pedeChave, QDate hoje) {
    if (const QString wrong = usuarioInvalido(usuario); !wrong.isEmpty()) {
        port.message(QStringLiteral("Atenção"), wrong, UserPort::Icon::Warning);
        return Resultado::Recusada;
    }
    try {
        const Estado e = le(dm);
        const QDate nova = novaTrava(mes, e.ano);
        if (const auto r = recusa(e, nova)) {
            port.message(r->first, r->second,
                         r->first == u"Atenção" ? UserPort::Icon::Warning : UserPort::Icon::Error);
            return Resultado::Recusada;
        }
        if (!port.ask(QStringLiteral("Atenção"),
                      QStringLiteral("Deseja realmente alterar a data da trava?")))
            return Resultado::Desistiu;
        // Confirmation comes before the release key, so answering No never shows a request ID.
        if (precisaLiberacao(e, nova)) {
            if (const auto impedimento = chave::impedimento(chaves)) {
                port.message(QStringLiteral("Atenção"), *impedimento, UserPort::Icon::Error);
                return Resultado::SemConfiguracao;
            }
            const chave::Liberacao liberacao(
                chaves, chave::Pedido::de(e.nome, e.cgc, e.trava, e.travaFinal, mes, hoje));
            const std::optional<QString> digitada = pedeChave(liberacao.id());
            if (!digitada) return Resultado::Cancelada;
            if (!liberacao.aceita(*digitada)) {
                // The audit is written before the message. If that write throws, the catch below
                // returns Falhou instead of ChaveInvalida.
                auditaRecusa(dm, e, nova, usuario, liberacao.id());
                port.message(QStringLiteral("Atenção"), QStringLiteral("Chave Inválida!!!"),
                             UserPort::Icon::Error);
                return Resultado::ChaveInvalida;
            }
        }
        aplica(dm, e, nova, usuario);
    } catch (const Error& err) {
        // The lock and its audit row went back together.
        port.message(QStringLiteral("Erro"), err.message(), UserPort::Icon::Error);
        return Resultado::Falhou;
    }
    // This sits outside the try, so the message is shown only after the commit has succeeded.
    port.message(QStringLiteral("Atenção"), QStringLiteral("Trava alterada! Boa sorte!"),
                 UserPort::Icon::Warning);
    return Resultado::Alterada;
}

} // namespace sigap::params::trava
