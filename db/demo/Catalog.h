#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The fixed registries of the sample municipality, São João do Sul (RO): its
// three entities, budget bodies and units, classification codes, sources of
// funds, bank accounts and the plan of its revenue and expense budget. Pure
// data; the movements are drawn from it year by year.
namespace sigap::demo {

using Cents = qint64; // money while generating: whole centavos, never floating point

enum EntityKey { Prefeitura = 1, Camara = 2, FundoSaude = 3 };

struct Entity {
    int key;
    QString name;
    int codAudesp;
    int tipo;     // 1 executive, 2 legislative, 3 fund
    QString cnpj; // 14 digits
    QString address;
};

struct Body {
    QString poder;
    QString name;
};

struct Unit {
    QString poder, orgao, unidade;
    QString name;
    int entity;
    QString codlo() const { return poder + orgao + unidade; }
};

struct CodeName {
    QString code;
    QString name;
};

// One source of funds: FONINDUSO, FONGRUPO, FONCODIGO, FONRO and the
// application group (VINGRUPO) the appropriations carry.
struct Source {
    QString key;
    int induso;
    QString grupo;
    QString codigo;
    int fonro;
    QString name;
    QString vinGrupo;
    QString vinCodigo;
    bool ordinary; // VINCODIGO.TIPO 'R'
};

struct Bank {
    int conta;
    int entity;
    QStringList sources; // the first one is the account's own (DESCON)
    QString banco;       // "001"; empty for the cash account
    QString agencia;
    QString contac;
    QString name;
    bool cash = false;
};

// A revenue code of the budget and how its collection is shared among the
// sources of funds (percentages adding up to 100).
struct RevenueItem {
    int entity;
    QString codre; // "1112.02.00.0000"
    QString name;
    qint64 forecastReais; // per scale unit
    QList<std::pair<QString, int>> shares;
    int entriesRate;     // collections per fiche and month, in hundredths, per scale unit
    int fundebDeduction; // percent deducted for the FUNDEB (0 = none)
    bool seasonal;       // collected mostly in the first months (property tax)
    bool agreement;      // not in the budget law: forecast added by a later change
};

// What an appropriation buys decides how its commitments, liquidations and
// payments are shaped.
enum class Kind {
    Payroll,    // yearly estimative, paid monthly with a 13th salary
    Patronal,   // employer contributions: monthly, paid on the 20th of the next month
    Utilities,  // energy and water: yearly estimative, monthly bills
    Debt,       // loan instalments
    Services,   // contracts with companies: global commitments
    ServicesPf, // services of natural persons
    Material,   // ordinary purchases
    Diarias,    // travel allowances: advance paid on the day
    Aid,        // social aid to natural persons
    Works,      // construction: global commitments paid by measurement
    Equipment,  // permanent goods
    Reserve     // contingency reserve: only reduced by decrees
};

struct ExpenseItem {
    int entity;
    QString codlo;
    QString funcao, subfuncao, programa, projativ;
    QString catec; // "3.3.90.39.05"
    QString source;
    Kind kind;
    int weight;           // share of its entity's spending on that source
    bool special = false; // opened during the year by a special credit (DOTAC 0)
};

struct Catalog {
    QList<Entity> entities;
    QList<Body> bodies;
    QList<Unit> units;
    QList<CodeName> funcoes, subfuncoes, programas, projativs;
    QList<CodeName> categorias, grupos, modalidades, elementos;
    QList<CodeName> catecs;
    QList<Source> sources;
    QList<CodeName> fonIndusos, fonGrupos, fonCodigos, fonRos;
    QList<Bank> banks;
    QList<RevenueItem> revenue;
    QList<ExpenseItem> expense;
    QString municipality;

    const Entity& entity(int key) const;
    const Source& source(const QString& key) const;
    const Unit& unit(const QString& codlo) const;
    QString catecName(const QString& catec) const;
    // The bank account that receives and pays the money of a source.
    const Bank& bankFor(int entity, const QString& source) const;
};

const Catalog& catalog();

// "3.3.90.39.05" → "33903905".
QString catecDigits(const QString& catec);
// "1112.02.00.0000" → "111202000000".
QString codreDigits(const QString& codre);
// The functional classification ff.sss.pppp.aaaa.0000 of an appropriation.
QString cfpro(const ExpenseItem& item);

} // namespace sigap::demo
