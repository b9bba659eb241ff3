/*
 * Fills the host registry tables of one exercise through the Loader. Each table is prepared once
 * with its column list and then gets one insert per catalogue entry, with values in that column
 * order. The rows come from the Catalog, the creditor list and the year. The chart tables take
 * their accounts from chartOfAccounts and ancestor, and the revenue table takes its levels from
 * revenueLevel. Several rows tie tables together by code, such as the entity creditor's CODIF in
 * TABEMPRESA and each bank account's source codes in DESCON.
 */
#include "db/demo/Chart.h"
#include "db/demo/Taxpayer.h"
#include "db/demo/Writer.h"
#include "db/demo/Year.h"

#include <QRegularExpression>

// The registries of an exercise database: installation, entities, bodies and
// units, classification and sources of funds, creditors, bank accounts, the
// audit-court chart and the small host tables around them.
namespace sigap::demo {
namespace {

using db::Value;

// Loads a plain code/name table: one insert per entry, code first, in list order.
void codeNames(Loader& l, const QString& table, const QString& columns,
               const QList<CodeName>& list) {
    const int s = l.prepare(table, columns);
    for (const CodeName& c : list)
        l.insert(s, {c.code, c.name});
}

// The host level of a revenue code: the last of category, origin, species,
// rubric, paragraph, sub-paragraph and detail that is not zero.
int revenueLevel(const QString& codre) {
    const QString d = codreDigits(codre);
    // Segment ends in the digit string, giving segments of 1, 1, 1, 1, 2, 2 and 4 digits. For
    // "111250000000" the segments are 1, 1, 1, 2, 50, 00 and 0000, so the level is 5; all zeros
    // give 0.
    const int ends[] = {1, 2, 3, 4, 6, 8, 12};
    int level = 0;
    int from = 0;
    for (int i = 0; i < 7; ++i) {
        // A segment counts when any of its digits is non-zero. A string shorter than an end yields
        // a short or empty segment, and an empty segment never matches.
        if (d.mid(from, ends[i] - from).contains(QRegularExpression(QStringLiteral("[1-9]"))))
            level = i + 1;
        from = ends[i];
    }
    return level;
}

} // namespace

void writeRegistries(Loader& l, const Catalog& c, const QList<Creditor>& creditors, int year) {
    const Entity& prefeitura = c.entity(Prefeitura);
    // The monthly routine is done for the whole year (TRAVA on 31 December),
    // so the export accepts every month; the daily lock is open. The months up
    // to November are delivered (TRAVAFINAL): going back past them asks the
    // lock window for the representative's release key.
    l.insert(l.prepare("CADCLI", "CGC, CLNT1, ENDERE, EST, MEXER, EMPRESA, TRAVA, TRAVADIARIO, "
                                 "TRAVAFINAL, BLOQBANCO, CONCEMP_NEMPGSIGAP"),
             {taxpayer::formatCnpj(prefeitura.cnpj), prefeitura.name, prefeitura.address, "RO",
              QString::number(year), Prefeitura, QDate(year, 12, 31), Value(), QDate(year, 11, 30),
              "N", "N"});

    const int empresa =
        l.prepare("TABEMPRESA", "EMPRESA, NOME, CODAUDESP, CGC, NEMP, TIPO, GERA_AUDESP, CODIF");
    for (const Entity& e : c.entities) {
        // CODIF of the creditor that stands for this entity. If several match, the last one wins;
        // if none does, it stays 0.
        int codif = 0;
        for (const Creditor& k : creditors)
            if (k.role == Role::Entity && k.entity == e.key) codif = k.codif;
        l.insert(empresa, {e.key, e.name, e.codAudesp, taxpayer::formatCnpj(e.cnpj), "N", e.tipo,
                           "S", codif});
    }

    const int poder = l.prepare("TABPODER", "PODER, NOME");
    for (const Body& b : c.bodies)
        l.insert(poder, {b.poder, b.name});
    const int orgao = l.prepare("TABORGAO", "PODER, ORGAO, NOME, CODAUDESP");
    const int unidade = l.prepare("TABUNIDADE", "CODLO, PODER, ORGAO, UNIDADE, NOME");
    // CODAUDESP of TABORGAO is a running number, one per unit row, starting at 1.
    int identifier = 0;
    for (const Unit& u : c.units) {
        l.insert(orgao, {u.poder, u.orgao, u.name, ++identifier});
        l.insert(unidade, {u.codlo(), u.poder, u.orgao, u.unidade, u.name});
    }

    codeNames(l, "TABFUNCAO", "FUNCAO, NOME", c.funcoes);
    codeNames(l, "TABSUBFUNCAO", "SUBFUNCAO, NOME", c.subfuncoes);
    codeNames(l, "TABPROGRAMA", "PROGRAMA, NOME", c.programas);
    codeNames(l, "TABPROJATIV", "PROJATIV, NOME", c.projativs);
    // TABACAO gets the same codes and names as TABPROJATIV.
    codeNames(l, "TABACAO", "ACAO, NOME", c.projativs);
    codeNames(l, "TABCATEGORIA", "CATEGORIA, NOME", c.categorias);
    codeNames(l, "TABMODALIDADE", "MODALIDADE, NOME", c.modalidades);
    codeNames(l, "TABELEMENTO", "ELEMENTO, NOME", c.elementos);
    const int grupo = l.prepare("TABGRUPO", "CATEGORIA, GRUPO, NOME");
    // A group code's first character is its category and the rest is its group: "31" gives "3" and
    // "1".
    for (const CodeName& g : c.grupos)
        l.insert(grupo, {g.code.left(1), g.code.mid(1), g.name});
    const int catec =
        l.prepare("TABCATEC", "CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME");
    for (const CodeName& k : c.catecs) {
        // The code must have at least five dot-separated parts, read as category, group, modality,
        // element and breakdown.
        const QStringList p = k.code.split(u'.');
        l.insert(catec, {k.code, p[0], p[1], p[2], p[3], p[4], k.name});
    }
    l.insert(l.prepare("PARAMORC", "PERCE, LEI, DTLEI"),
             {money(2000), budgetLaw(year), budgetLawDate(year)});

    const int induso = l.prepare("FONINDUSO", "FONINDUSO, DESCRICAO");
    // FONINDUSO and FONRO codes are stored as integers through QString::toInt, which yields 0 for
    // a non-numeric code.
    for (const CodeName& f : c.fonIndusos)
        l.insert(induso, {f.code.toInt(), f.name});
    codeNames(l, "FONGRUPO", "FONGRUPO, FONGRUPODESC", c.fonGrupos);
    codeNames(l, "FONCODIGO", "FONCODIGO, FONCODIGODESC", c.fonCodigos);
    const int fonro = l.prepare("FONRO", "FONRO, DESCRICAO");
    for (const CodeName& f : c.fonRos)
        l.insert(fonro, {f.code.toInt(), f.name});
    const int vin = l.prepare("VINCODIGO", "VINGRUPO, VINCODIGO, TIPO");
    for (const Source& s : c.sources)
        l.insert(vin, {s.vinGrupo, s.vinCodigo, s.ordinary ? "R" : "V"});

    const int desfor =
        l.prepare("DESFOR", "CODIF, NOME, INSMF, CODTIP, INEST, ENDER, CEPCI, UF, CEP, TELEF, FAX");
    for (const Creditor& k : creditors)
        l.insert(desfor, {k.codif, k.name, k.insmf, k.company ? "01" : "02", text(k.inest),
                          k.address, k.city, k.uf, k.cep, text(k.phone), text(k.fax)});
    l.insert(l.prepare("CADCONV", "CONVENIO, NUMCONV"), {1, "123456/2023"});

    const int descon = l.prepare("DESCON", "CONTA, EMPRESA, BALCO, BALCO_TCE, VINGRUPO, FONINDUSO, "
                                           "FONGRUPO, FONCODIGO, FONRO, BANCO, AGENCIA, CONTAC, "
                                           "TIPO, DTLAN");
    for (const Bank& b : c.banks) {
        // Each bank needs at least one source; only the first one fills the source columns.
        const Source& s = c.source(b.sources.first());
        // BALCO is 31110 for cash or 11120 otherwise, followed by the account number padded to two
        // digits: conta 3 of a bank gives "1112003". DTLAN moves 30 days per account number from
        // 10 March 2015, so conta 2 gives 9 May 2015.
        l.insert(descon, {b.conta, b.entity,
                          (b.cash ? QStringLiteral("31110") : QStringLiteral("11120")) +
                              QStringLiteral("%1").arg(b.conta, 2, 10, QChar(u'0')),
                          account::bank(b), s.vinGrupo, s.induso, s.grupo, s.codigo, s.fonro,
                          text(b.banco), text(b.agencia), text(b.contac), b.cash ? "CX" : "CM",
                          QDate(2015, 3, 10).addDays(b.conta * 30)});
    }

    const int tipoDoc = l.prepare("TIPO_DOC_FINANCEIRO", "CODIGO, DESCR, REGPADRAO");
    const std::pair<int, const char*> types[] = {{1, "CHEQUE"},
                                                 {2, "TRANSFERÊNCIA ELETRÔNICA – TED/DOC/PIX"},
                                                 {3, "ORDEM BANCÁRIA"},
                                                 {4, "DÉBITO AUTOMÁTICO EM CONTA"},
                                                 {99, "OUTROS DOCUMENTOS"}};
    // Only the cheque, code 1, is marked as the default type.
    for (const auto& [code, name] : types)
        l.insert(tipoDoc, {code, name, code == 1 ? "S" : "N"});

    const int conpla = l.prepare("CONPLA_TCE", "BALCO, TITCO, D_C, TIPO, GRUPO, N1, N2, N3, N4, "
                                               "N5, N6, N7, N8, N9, N10");
    const int plano = l.prepare("PLANO_TCE", "BALCO, TITCO");
    for (const Account& a : chartOfAccounts(c)) {
        // Titles are cut to 90 characters, and a blank group is written as NULL.
        db::Params row{a.balco, a.title.left(90), QString(a.nature), a.analytic ? "A" : "S",
                       a.group == u' ' ? Value() : Value(QString(a.group))};
        // N1 to N10 hold the account's ancestor at each of the ten levels, as ancestor computes
        // it.
        for (int level = 1; level <= 10; ++level)
            row.append(ancestor(a.balco, level));
        l.insert(conpla, row);
        l.insert(plano, {a.balco, a.title.left(90)});
    }
    const int sistema = l.prepare("GRUPO", "GRUPO, NOME");
    l.insert(sistema, {"F", "FINANCEIRO"});
    l.insert(sistema, {"P", "PATRIMONIAL"});
    l.insert(sistema, {"C", "COMPENSADO"});
    l.insert(sistema, {"O", "ORÇAMENTÁRIO"});

    const int rectab = l.prepare("RECTAB", "CODRE, NOMRE, NIVEL");
    for (const RevenueItem& r : c.revenue) {
        l.insert(rectab, {r.codre, r.name, revenueLevel(r.codre)});
        // Items with a FUNDEB deduction get a second row whose code is prefixed with "9.", at the
        // same level as the item.
        if (r.fundebDeduction > 0)
            l.insert(rectab, {QStringLiteral("9.") + r.codre,
                              QStringLiteral("(-) DEDUÇÃO PARA O FUNDEB – ") + r.name,
                              revenueLevel(r.codre)});
    }
    // One code outside the catalogue, at level 1.
    l.insert(rectab, {"0001", "INSS RETIDO DE SERVIDORES E AUTÔNOMOS", 1});
}

} // namespace sigap::demo
