#include "data/Error.h"
#include "db/demo/LogFaults.h"
#include "db/demo/Seeding.h"

#include <QMap>

#include <algorithm>
#include <iterator>

// The problems EMPENHO.XML logs, shown by the June run of the business files.
// The budget fichas and commitments broken are the prefeitura's of the first
// half-year; only classifications, histories, process numbers, sources of
// funds and taxpayer numbers change, never a value or a date.
//
// Not seeded: "CAMPO CÓDIGO DA ENTIDADE NÃO PODE SER VAZIO". The commitments
// are read by the selected entity's audit-court code, and an entity without one
// is read as code 0: no commitment of the run can lack it.
namespace sigap::demo {
namespace {

constexpr int kMonth = 6;
const QString kFile = QStringLiteral("EMPENHO.XML");
// A programme of an earlier plan that the programme table no longer holds.
const QString kRetiredProgramme = QStringLiteral("0077");

class CommitmentFaults {
public:
    explicit CommitmentFaults(LogFaultSeeder& s) : s_(s), ex_(s.exercise()) {
        QMap<int, int> uses; // budget ficha → commitments of the half-year
        for (qsizetype i = 0; i < ex_.commitments.size(); ++i) {
            const Commitment& c = ex_.commitments[i];
            if (ex_.entityOf(c) != Prefeitura) continue;
            if (c.resto) {
                restos_.append(i);
            } else if (c.date.month() <= kMonth) {
                const ExpenseItem* item = ex_.fichas[c.fiche].item;
                // Payroll and contributions run the whole year: left whole.
                if (item && item->kind != Kind::Payroll && item->kind != Kind::Patronal)
                    ++uses[c.fiche];
                commitments_.append(i);
            }
        }
        for (auto it = uses.cbegin(); it != uses.cend(); ++it)
            fichas_.append(it.key());
        std::stable_sort(fichas_.begin(), fichas_.end(),
                         [&uses](int a, int b) { return uses[a] < uses[b]; });
        if (fichas_.isEmpty() || commitments_.isEmpty() || restos_.isEmpty())
            throw Error(QStringLiteral("Demonstração: sem empenhos da prefeitura para semear as "
                                       "falhas do EMPENHO.XML."));
    }

    // A budget ficha without one of its classification codes.
    void classification() {
        const struct {
            const char* column;
            const char* description;
            const char* what;
        } codes[] = {
            {"FUNCAO", "CAMPO CÓDIGO DA FUNÇÃO NÃO PODE SER VAZIO", "função"},
            {"SUBFUNCAO", "CAMPO CÓDIGO DA SUBFUNÇÃO NÃO PODE SER VAZIO", "subfunção"},
            {"PROGRAMA", "CAMPO CÓDIGO DO PROGRAMA NÃO PODE SER VAZIO", "programa"},
            {"PROJATIV", "CAMPO CÓDIGO DO PROJETO ATIVIDADE NÃO PODE SER VAZIO",
             "projeto/atividade"},
        };
        int k = 0;
        for (const auto& code : codes) {
            const Ficha& f = ex_.fichas[fichas_[k++ % fichas_.size()]];
            s_.change(QStringLiteral("update DESDIS set %1 = null where FICHA = ?")
                          .arg(QLatin1String(code.column)),
                      {f.ficha});
            add(QString::fromUtf8(code.description), QString::number(f.ficha),
                QStringLiteral("ficha %1 (%2) sem o código de %3 (DESDIS.%4)")
                    .arg(f.ficha)
                    .arg(f.item->catec, QString::fromUtf8(code.what), QLatin1String(code.column)));
        }
    }

    // Commitments with a column of their own left empty or too short.
    void commitmentColumns() {
        const struct {
            const char* set;
            db::Value value;
            QStringList descriptions;
            const char* what;
        } breaks[] = {
            {"CATEC",
             db::Value(),
             {QStringLiteral("CAMPO RUBRICA DA DESPESA NÃO PODE SER VAZIO")},
             "sem a categoria econômica (DESPES.CATEC)"},
            {"PRODU",
             db::Value(),
             {QStringLiteral("HISTÓRICO DO EMPENHO NÃO PODE SER VAZIO"),
              QStringLiteral("HISTÓRICO DO EMPENHO COM MENOS DE 10 CARACTERES")},
             "sem histórico (DESPES.PRODU)"},
            {"PRODU",
             db::Value(QStringLiteral("COMPRA")),
             {QStringLiteral("HISTÓRICO DO EMPENHO COM MENOS DE 10 CARACTERES")},
             "com o histórico \"COMPRA\" (DESPES.PRODU)"},
            {"PROC",
             db::Value(),
             {QStringLiteral("PROCESSO DE DESPESA NÃO PODE SER VAZIO")},
             "sem o número do processo (DESPES.PROC)"},
        };
        // Away from the fichas broken above, so that each row shows one problem.
        QList<int> picked;
        for (const int i : commitments_) {
            const Commitment& c = ex_.commitments[i];
            if (c.tpem == u"OR" && !fichas_.mid(0, 4).contains(c.fiche)) picked.append(i);
        }
        if (picked.size() < qsizetype(std::size(breaks)))
            throw Error(QStringLiteral("Demonstração: empenhos ordinários da prefeitura "
                                       "insuficientes para semear as falhas do EMPENHO.XML."));
        int k = 0;
        for (const auto& b : breaks) {
            const Commitment& c = ex_.commitments[picked[k++]];
            s_.change(QStringLiteral("update DESPES set %1 = ? where PKEMP = ?")
                          .arg(QLatin1String(b.set)),
                      {b.value, c.pkemp});
            for (const QString& d : b.descriptions)
                add(d, QString::number(c.pkemp),
                    QStringLiteral("empenho nº %1/%2 de %3 %4")
                        .arg(c.nempg)
                        .arg(ex_.year)
                        .arg(shown(c.date), QString::fromUtf8(b.what)));
        }
    }

    // A natural person paid by the prefeitura whose CPF was never recorded.
    void supplierWithoutTaxpayer() {
        db::Query q(
            s_.transaction(),
            QStringLiteral("select first 1 D.CODIF, D.NOME from DESFOR D where D.CODTIP = '02'"
                           " and D.INSMF is not null"
                           " and not exists (select 1 from TABEMPRESA E where E.CODIF = D.CODIF)"
                           " and exists (select 1 from DESPES A join DESDIS B on B.FICHA = A.FICHA"
                           " where A.CODIF = D.CODIF and B.EMPRESA = ? and B.EXTRA = 'N'"
                           " and A.DATAE >= ? and A.DATAE < ?)"
                           " order by (select count(*) from DESPES A where A.CODIF = D.CODIF),"
                           " D.CODIF"));
        q.open({int(Prefeitura), QDate(ex_.year, 1, 1), QDate(ex_.year, kMonth + 1, 1)});
        if (!q.next())
            throw Error(QStringLiteral("Demonstração: sem fornecedor pessoa física da prefeitura "
                                       "para semear as falhas do EMPENHO.XML."));
        const qint64 codif = q.value(0).toInt();
        const QString nome = q.value(1).toString();
        q.close();
        s_.change(QStringLiteral("update DESFOR set INSMF = null where CODIF = ?"), {codif});
        const QString text =
            QStringLiteral("fornecedor %1 – %2 sem CPF (DESFOR.INSMF): fora do CREDOR.XML")
                .arg(codif)
                .arg(nome);
        add(QStringLiteral("CPF DO FORNECEDOR DO EMPENHO NÃO PODE SER VAZIO"),
            QString::number(codif), text);
        add(QStringLiteral("CPF/CNPJ NÃO ENCONTRADO NA TABELA DE FORNECEDORES"),
            QString::number(codif), text);
    }

    // Restos a pagar whose source of funds was left incomplete.
    void restosSource() {
        const struct {
            const char* column;
            const char* description;
        } parts[] = {
            {"FRI", "CAMPO F.R. INDUSO DO EMPENHO NÃO PODE SER VAZIO"},
            {"FRG", "CAMPO F.R. GRUPO DO EMPENHO NÃO PODE SER VAZIO"},
            {"FRC", "CAMPO F.R. CODIGO DO EMPENHO NÃO PODE SER VAZIO"},
            {"FONRO", "CAMPO F.R. DETALH. RO DO EMPENHO NÃO PODE SER VAZIO"},
        };
        for (const auto& p : parts) {
            const Commitment& c = resto(restoIndex_++);
            s_.change(QStringLiteral("update DESPES set %1 = null where PKEMP = ? or PKEMPA = ?")
                          .arg(QLatin1String(p.column)),
                      {c.pkemp, c.pkemp});
            add(QString::fromUtf8(p.description), QString::number(c.pkemp),
                QStringLiteral("resto a pagar do empenho nº %1/%2 sem a fonte de recursos em "
                               "DESPES.%3")
                    .arg(c.nempg)
                    .arg(c.anoResto)
                    .arg(QLatin1String(p.column)));
        }
    }

    // Restos whose prior-year classification the registries of their year lack.
    void restosRegistries() {
        // Its year of origin typed one year early: the registry files hold the
        // codes of the restos under the year they were inscribed.
        const Commitment& early = resto(restoIndex_++);
        s_.change(QStringLiteral("update DESPES set ANO_RESTO = ? where PKEMP = ? or PKEMPA = ?"),
                  {early.anoResto - 1, early.pkemp, early.pkemp});
        const QStringList code = early.cfproAnt.split(u'.');
        const QString year = QString::number(early.anoResto - 1);
        const QString text =
            QStringLiteral("resto a pagar do empenho nº %1 com o ano de origem %2 em vez de %3 "
                           "(DESPES.ANO_RESTO)")
                .arg(early.nempg)
                .arg(year)
                .arg(early.anoResto);
        const QString key = QString::number(early.pkemp);
        add(QStringLiteral("FUNÇÃO NÃO ENCONTRADA (%1/%2)").arg(code.value(0), year), key, text);
        add(QStringLiteral("SUBFUNÇÃO NÃO ENCONTRADA (%1/%2)").arg(code.value(1), year), key, text);
        add(QStringLiteral("PROJATIV NÃO ENCONTRADO (%1/%2)")
                .arg(QString::number(code.value(3).toInt()), year),
            key, text);

        // The programme registry reads the restos' programmes through
        // TABPROGRAMA: one the table no longer holds gives no row there.
        const Commitment& retired = resto(restoIndex_++);
        QStringList cfpro = retired.cfproAnt.split(u'.');
        cfpro[2] = kRetiredProgramme;
        s_.change(QStringLiteral("update DESPES set CFPRO_ANT = ? where PKEMP = ? or PKEMPA = ?"),
                  {cfpro.join(u'.'), retired.pkemp, retired.pkemp});
        // Few restos: the same one may have its year moved above.
        const int retiredYear =
            retired.pkemp == early.pkemp ? early.anoResto - 1 : retired.anoResto;
        add(QStringLiteral("PROGRAMA NÃO ENCONTRADO (%1/%2)")
                .arg(kRetiredProgramme)
                .arg(retiredYear),
            QString::number(retired.pkemp),
            QStringLiteral("resto a pagar do empenho nº %1/%2 com o programa %3, que não está "
                           "em TABPROGRAMA (DESPES.CFPRO_ANT %4)")
                .arg(retired.nempg)
                .arg(retiredYear)
                .arg(kRetiredProgramme, cfpro.join(u'.')));
    }

private:
    const Commitment& resto(int k) const { return ex_.commitments[restos_[k % restos_.size()]]; }
    void add(const QString& description, const QString& key, const QString& text) {
        s_.add(kMonth, {QStringLiteral("negocios")}, kFile, description, key, text);
    }

    LogFaultSeeder& s_;
    const Exercise& ex_;
    QList<int> fichas_;      // indexes into fichas, fewest commitments first
    QList<int> commitments_; // budget commitments of the half-year
    QList<int> restos_;      // restos a pagar
    int restoIndex_ = 0;
};

} // namespace

void seedCommitmentLogFaults(LogFaultSeeder& s) {
    CommitmentFaults f(s);
    f.classification();
    f.commitmentColumns();
    f.supplierWithoutTaxpayer();
    f.restosSource();
    f.restosRegistries();
}

} // namespace sigap::demo
