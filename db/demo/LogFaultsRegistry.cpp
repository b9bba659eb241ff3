#include "data/Error.h"
#include "db/demo/LogFaults.h"

// The problems the registry files log, shown by the June run of the
// complementary files. Only descriptive columns change: the entity's CNPJ, a
// project's name, a rubric's account title and prior-year category, a bank
// account's source of funds and the suppliers' records.
//
// Not seeded, because the run of entity 01 cannot meet them:
// - "CAMPO CODIGO DA ENTIDADE NÃO PODE SER VAZIO" of ORGAO.XML and
//   UNIDADEORCAMENTARIA.XML: with "Normal" they hold only the rows of the
//   selected entity, which has its audit-court code.
// - The same entry of FUNCAO, SUBFUNCAO, PROGRAMA and
//   PROJETOATIVIDADEOPERACAOESPECIAL.XML: it needs another entity with
//   appropriations and without its code, which the export's entity list warns
//   about and stops at, as --faults shows; not a problem of these files.
// - "CAMPO IDENTIFICADOR NÃO PODE SER VAZIO": the identifier comes from the
//   entity's name, and every name gives one.
// SUBSIDIOVEREADORES.XML logs nothing.
namespace sigap::demo {
namespace {

constexpr int kMonth = 6;

class RegistryFaults {
public:
    explicit RegistryFaults(LogFaultSeeder& s) : s_(s), ex_(s.exercise()) {}

    void entityWithoutCnpj() {
        s_.change(QStringLiteral("update TABEMPRESA set CGC = null where EMPRESA = ?"),
                  {int(Prefeitura)});
        add(QStringLiteral("UNIDADEORCAMENTARIA.XML"),
            QStringLiteral("CAMPO cnpj NÃO PODE SER VAZIO"), QString::number(Prefeitura),
            QStringLiteral("entidade 01 sem CNPJ em TABEMPRESA.CGC"));
    }

    void projectShortName() {
        // Read back: a ficha may have lost its project to the commitments' faults.
        const db::Value code = db::scalar(
            s_.transaction(),
            QStringLiteral("select first 1 PROJATIV from DESDIS where EMPRESA = ? and EXTRA = 'N'"
                           " and PROJATIV is not null order by FICHA"),
            {int(Prefeitura)});
        if (code.isNull())
            throw Error(QStringLiteral("Demonstração: sem projeto/atividade da prefeitura para "
                                       "semear a falha do PROJETOATIVIDADEOPERACAOESPECIAL.XML."));
        const QString projativ = code.toString().trimmed();
        const QString name = QStringLiteral("AÇÃO ") + projativ;
        s_.change(QStringLiteral("update TABPROJATIV set NOME = ? where PROJATIV = ?"),
                  {name, projativ});
        add(QStringLiteral("PROJETOATIVIDADEOPERACAOESPECIAL.XML"),
            QStringLiteral("NOME DO PROJETO ATIVIDADE COM MENOS DE 10 CARACTERES"), projativ,
            QStringLiteral("projeto/atividade %1 com o nome \"%2\" em TABPROJATIV")
                .arg(projativ, name));
    }

    void rubrics() {
        const QString file = QStringLiteral("RUBRICADESPESA.XML");
        // A resto whose prior-year category carries a breakdown the audit
        // court's chart does not have: its rubric has no account.
        const Commitment* resto = nullptr;
        for (const Commitment& c : ex_.commitments)
            if (c.resto && ex_.entityOf(c) == Prefeitura) resto = &c;
        if (!resto)
            throw Error(QStringLiteral("Demonstração: sem resto a pagar da prefeitura para "
                                       "semear as falhas do RUBRICADESPESA.XML."));
        const QString catec =
            resto->catecAnt.left(10) + (resto->catecAnt.endsWith(QLatin1String("99"))
                                            ? QStringLiteral("98")
                                            : QStringLiteral("99"));
        s_.change(QStringLiteral("update DESPES set CATEC_ANT = ? where PKEMP = ? or PKEMPA = ?"),
                  {catec, resto->pkemp, resto->pkemp});
        const QString text =
            QStringLiteral("resto a pagar do empenho nº %1 com a categoria %2 (DESPES.CATEC_ANT), "
                           "sem conta em CONPLA_TCE")
                .arg(resto->nempg)
                .arg(catec);
        for (const char* d : {"CAMPO ESPECIFICAÇÃO DA DESPESA NÃO PODE SER VAZIO",
                              "CAMPO TIPO DO NIVEL DA RECEITA NÃO PODE SER VAZIO",
                              "CAMPO NÚMERO DO NIVEL DA RECEITA NÃO PODE SER VAZIO"})
            add(file, QString::fromUtf8(d), QString::number(resto->pkemp), text);

        // The account of a budget rubric with its title cut to two letters.
        const ExpenseItem& item = prefeituraItem();
        const QString account = (u'3' + catecDigits(item.catec).leftJustified(15, u'0')).left(15);
        s_.change(QStringLiteral("update CONPLA_TCE set TITCO = substring(TITCO from 1 for 2) "
                                 "where BALCO = ?"),
                  {account});
        add(file,
            QStringLiteral(
                "CAMPO ESPECIFICAÇÃO DA DESPESA NAO PODE TER VALOR MENOR QUE 03 (TRÊS) CARACTERES"),
            account,
            QStringLiteral("conta %1 da rubrica %2 com o título cortado a duas letras "
                           "(CONPLA_TCE.TITCO)")
                .arg(account, item.catec));
    }

    void bankWithoutSource() {
        // The prefeitura's cash account, or its last bank account.
        const Bank* bank = nullptr;
        for (const Bank& b : catalog().banks)
            if (b.entity == Prefeitura && (!bank || !bank->cash)) bank = &b;
        if (!bank)
            throw Error(QStringLiteral("Demonstração: sem conta da prefeitura para semear a falha "
                                       "do RECURSOVINCULADO.XML."));
        s_.change(QStringLiteral("update DESCON set FONRO = null where CONTA = ?"), {bank->conta});
        add(QStringLiteral("RECURSOVINCULADO.XML"),
            QStringLiteral("EXISTE(M) CAMPO(S) DO CODIGO DO RECURSO VINCULADO VAZIO"),
            QString::number(bank->conta),
            QStringLiteral("conta %1 – %2 sem o detalhamento da fonte (DESCON.FONRO)")
                .arg(bank->conta)
                .arg(bank->name));
    }

    void creditors() {
        // Suppliers paid by the prefeitura in the half-year, each broken once,
        // the least used first. Those without a taxpayer number are out of
        // CREDOR.XML and left to the commitments.
        db::Query q(
            s_.transaction(),
            QStringLiteral("select D.CODIF, D.CODTIP, D.NOME, D.INSMF from DESFOR D"
                           " where D.INSMF is not null and trim(D.INSMF) <> ''"
                           " and not exists (select 1 from TABEMPRESA E where E.CODIF = D.CODIF)"
                           " and exists (select 1 from DESPES A join DESDIS B on B.FICHA = A.FICHA"
                           " where A.CODIF = D.CODIF and B.EMPRESA = ? and B.EXTRA = 'N'"
                           " and A.DATAE >= ? and A.DATAE < ?)"
                           " order by (select count(*) from DESPES A where A.CODIF = D.CODIF),"
                           " D.CODIF"));
        q.open({int(Prefeitura), QDate(ex_.year, 1, 1), QDate(ex_.year, kMonth + 1, 1)});
        struct Supplier {
            qint64 codif;
            QString nome, insmf;
        };
        QList<Supplier> people, companies;
        while (q.next()) {
            const Supplier k{q.value(0).toInt(), q.value(2).toString(), q.value(3).toString()};
            (q.value(1).toString().trimmed() == u"02" ? people : companies).append(k);
        }
        q.close();
        if (people.size() < 2 || companies.size() < 7)
            throw Error(QStringLiteral("Demonstração: fornecedores da prefeitura insuficientes "
                                       "para semear as falhas do CREDOR.XML."));

        const auto credor = [&](const Supplier& k, const QString& sql, const db::Value& value,
                                const char* description, const QString& what) {
            s_.change(sql, {value, k.codif});
            add(QStringLiteral("CREDOR.XML"), QString::fromUtf8(description),
                QString::number(k.codif),
                QStringLiteral("fornecedor %1 – %2 %3").arg(k.codif).arg(k.nome, what));
        };
        const auto set = [](const char* column) {
            return QStringLiteral("update DESFOR set %1 = ? where CODIF = ?")
                .arg(QLatin1String(column));
        };

        // A person registered as a company: the CPF is tested as a CNPJ.
        credor(people[0], set("CODTIP"), QStringLiteral("01"),
               "CAMPO CNPJ DO CREDOR NÃO PODE SER VAZIO",
               QStringLiteral("(CPF %1) com o tipo 01, pessoa jurídica (DESFOR.CODTIP)")
                   .arg(people[0].insmf));
        // A CPF typed with its last check digit wrong.
        QString cpf = people[1].insmf;
        for (qsizetype i = cpf.size() - 1; i >= 0; --i) {
            if (!cpf[i].isDigit()) continue;
            cpf[i] = QChar(u'0' + (cpf[i].digitValue() + 1) % 10);
            break;
        }
        credor(
            people[1], set("INSMF"), cpf, "CAMPO CPF DO CREDOR NÃO PODE SER VAZIO",
            QStringLiteral("com o CPF %1 em vez de %2 (DESFOR.INSMF)").arg(cpf, people[1].insmf));

        // The company known by its first word only.
        const QString shortName = companies[0].nome.section(u' ', 0, 0).left(9);
        credor(companies[0], set("NOME"), shortName, "NOME DO CREDOR COM MENOS DE 10 CARACTERES",
               QStringLiteral("com o nome \"%1\" (DESFOR.NOME)").arg(shortName));
        credor(companies[1], set("INSMF"), QString(), "CAMPO CPF/CNPJ DO CREDOR NÃO PODE SER VAZIO",
               QStringLiteral("com o CNPJ em branco (DESFOR.INSMF)"));
        credor(companies[2], set("ENDER"), db::Value(),
               "CAMPO ENDERECO DO CREDOR NÃO PODE SER VAZIO",
               QStringLiteral("sem endereço (DESFOR.ENDER)"));
        credor(companies[3], set("CEPCI"), db::Value(), "CAMPO CIDADE DO CREDOR NÃO PODE SER VAZIO",
               QStringLiteral("sem cidade (DESFOR.CEPCI)"));
        credor(companies[4], set("UF"), QStringLiteral("PM"),
               "CAMPO U.F. DA CIDADE DO CREDOR INVÁLIDO",
               QStringLiteral("com a U.F. \"PM\" (DESFOR.UF)"));
        credor(companies[5], set("UF"), db::Value(),
               "CAMPO U.F. DA CIDADE DO CREDOR NÃO PODE SER VAZIO",
               QStringLiteral("sem U.F. (DESFOR.UF)"));
        credor(companies[6], set("CEP"), db::Value(), "CAMPO CEP DO CREDOR NÃO PODE SER VAZIO",
               QStringLiteral("sem CEP (DESFOR.CEP)"));
    }

private:
    // An appropriation of the prefeitura's own purchases: a rubric of every
    // year's budget.
    const ExpenseItem& prefeituraItem() const {
        for (const Ficha& f : ex_.fichas)
            if (f.entity == Prefeitura && f.item && f.item->kind == Kind::Material) return *f.item;
        throw Error(QStringLiteral("Demonstração: sem ficha de material da prefeitura para "
                                   "semear as falhas dos cadastros."));
    }
    void add(const QString& file, const QString& description, const QString& key,
             const QString& text) {
        s_.add(kMonth, {QStringLiteral("complementares")}, file, description, key, text);
    }

    LogFaultSeeder& s_;
    const Exercise& ex_;
};

} // namespace

void seedRegistryLogFaults(LogFaultSeeder& s) {
    RegistryFaults f(s);
    f.entityWithoutCnpj();
    f.projectShortName();
    f.rubrics();
    f.bankWithoutSource();
    f.creditors();
}

} // namespace sigap::demo
