/*
 * Draws the demo's list of creditors from the catalog and a caller-owned Random. The list starts
 * with the catalog's entities, then the fixed named companies, then generated persons and
 * generated companies whose number grows with scale. Each creditor passes through one add step,
 * which numbers it, formats its tax number and fills the contact fields left empty. Reproducing a
 * roster takes the same seed, the same scale and the same order of draws. Changing any draw or its
 * order shifts every creditor that follows.
 */
#include "db/demo/Creditors.h"

#include "db/demo/Random.h"
#include "db/demo/Taxpayer.h"

#include <QSet>

namespace sigap::demo {
namespace {

struct Named {
    const char* name;
    Role role;
    const char* city;
    const char* uf;
};

// Fixed companies with their roles and cities. Their tax numbers, state registrations and optional
// fax lines are still drawn per run.
const Named kNamed[] = {
    {"SOUZA & FILHOS COMÉRCIO DE MATERIAIS LTDA", Role::Commerce, "SÃO JOÃO DO SUL", "RO"},
    {"AUTO POSTO SÃO CRISTÓVÃO LTDA", Role::Commerce, "SÃO JOÃO DO SUL", "RO"},
    {"DISTRIBUIDORA DE MEDICAMENTOS RONDÔNIA LTDA", Role::Commerce, "PORTO VELHO", "RO"},
    {"PAPELARIA & LIVRARIA JI-PARANÁ LTDA – ME", Role::Commerce, "JI-PARANÁ", "RO"},
    {"SUPERMERCADO BOA ESPERANÇA EIRELI", Role::Commerce, "SÃO JOÃO DO SUL", "RO"},
    {"INFORMÁTICA AÇAÍ SISTEMAS E EQUIPAMENTOS LTDA", Role::Commerce, "CACOAL", "RO"},
    {"COMERCIAL AGROPECUÁRIA GUAPORÉ LTDA", Role::Commerce, "ROLIM DE MOURA", "ro"},
    {"CLÍNICA SÃO LUCAS SERVIÇOS MÉDICOS LTDA", Role::Services, "SÃO JOÃO DO SUL", "RO"},
    {"HOSPITAL SANTA MARIA DO GUAPORÉ S/A", Role::Services, "CACOAL", "RO"},
    {"TRANSPORTES GUAJARÁ & TURISMO LTDA", Role::Services, "SÃO JOÃO DO SUL", "RO"},
    {"MENDONÇA & ASSOCIADOS ASSESSORIA CONTÁBIL S/S", Role::Services, "PORTO VELHO", "RO"},
    {"CASTRO & LEMOS SOCIEDADE DE ADVOGADOS", Role::Services, "PORTO VELHO", "RO"},
    {"LIMPA CIDADE SERVIÇOS AMBIENTAIS LTDA", Role::Services, "JI-PARANÁ", "RO"},
    {"OFICINA MECÂNICA IRMÃOS CONCEIÇÃO LTDA – ME", Role::Services, "SÃO JOÃO DO SUL", "RO"},
    {"CONSTRUTORA ITAPUÃ & ENGENHARIA LTDA", Role::Construction, "PORTO VELHO", "RO"},
    {"PAVIMENTADORA NORTE-SUL CONSTRUÇÕES LTDA", Role::Construction, "VILHENA", "RO"},
    {"ENERGISA RONDÔNIA – DISTRIBUIDORA DE ENERGIA S.A.", Role::Energy, "PORTO VELHO", "RO"},
    {"COMPANHIA DE ÁGUAS E ESGOTOS DE RONDÔNIA – CAERD", Role::Water, "PORTO VELHO", "RO"},
    {"CAIXA ECONÔMICA FEDERAL", Role::Lender, "BRASÍLIA", "DF"},
    {"INSTITUTO NACIONAL DO SEGURO SOCIAL – INSS", Role::Inss, "BRASÍLIA", "DF"},
    {"INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES DE SÃO JOÃO DO SUL – IPSJS", Role::Rpps,
     "SÃO JOÃO DO SUL", "RO"},
};

const char* kFirstNames[] = {"JOSÉ",      "MARIA",    "JOÃO",      "ANA LÚCIA", "FRANCISCO",
                             "ANTÔNIA",   "RAIMUNDO", "CONCEIÇÃO", "SEBASTIÃO", "LUZIA",
                             "JOAQUIM",   "FÁTIMA",   "ANTÔNIO",   "GRAÇA",     "BENEDITO",
                             "TEREZINHA", "LUÍS",     "CÍNTIA",    "CÉSAR",     "MÔNICA"};
const char* kSurnames[] = {"DA SILVA", "DOS SANTOS",    "DE ASSUNÇÃO",  "FERREIRA BRAGA",
                           "MOURÃO",   "CONCEIÇÃO",     "DE ARAÚJO",    "GONÇALVES",
                           "SANTANA",  "DO NASCIMENTO", "LOPES FALCÃO", "PEIXOTO",
                           "DE SOUZA", "RIBEIRO",       "BRANDÃO",      "MAGALHÃES"};
const char* kTrades[] = {"COMÉRCIO DE ALIMENTOS", "MATERIAIS DE CONSTRUÇÃO", "SERVIÇOS GERAIS",
                         "PEÇAS & ACESSÓRIOS",    "DISTRIBUIDORA",           "MANUTENÇÃO"};
const char* kStreets[] = {"RUA DOS PIONEIROS",   "AVENIDA SETE DE SETEMBRO",
                          "RUA JOSÉ DE ALENCAR", "AVENIDA BRASIL",
                          "RUA DOM BOSCO",       "TRAVESSA SÃO PAULO"};

QString phone(Random& r) {
    // Under C++17 the first .arg and its draw are sequenced before the second, so the two draws
    // happen in a fixed order.
    return QStringLiteral("(69) 3%1-%2")
        .arg(r.between(100, 999))
        .arg(r.between(0, 9999), 4, 10, QChar(u'0'));
}

QString address(Random& r) {
    return QStringLiteral("%1, Nº %2")
        .arg(QString::fromUtf8(kStreets[r.below(6)]))
        .arg(r.between(10, 3999));
}

} // namespace

QList<Creditor> creditorRoster(const Catalog& catalog, Random& random, int scale) {
    QList<Creditor> list;
    QSet<QString> used;
    // CPFs and CNPJs share one set, and drawing repeats until a number is new. The entities' own
    // CNPJs are seeded in first, so no drawn number repeats them.
    auto unique = [&](bool company) {
        for (;;) {
            const QString d = company ? taxpayer::randomCnpj(random) : taxpayer::randomCpf(random);
            if (!used.contains(d)) {
                used.insert(d);
                return d;
            }
        }
    };
    auto add = [&](Creditor c) {
        // codif is the position in the list plus one: with three entities the first named company
        // is 4 and the first person is 25.
        c.codif = int(list.size()) + 1;
        // Most forms store the number with its separators; some only digits.
        c.insmf = c.codif % 7 == 0 ? c.digits
                  : c.company      ? taxpayer::formatCnpj(c.digits)
                                   : taxpayer::formatCpf(c.digits);
        // Entities keep their own address, so for them only the phone is drawn. The draw order in
        // this step is phone, then address, then CEP.
        if (c.phone.isEmpty()) c.phone = phone(random);
        if (c.address.isEmpty()) c.address = address(random);
        // Creditors in the municipality share one fixed CEP, and any other city gets a drawn one.
        // The drawn one costs two draws, which moves every later draw.
        if (c.cep.isEmpty())
            c.cep = c.city == catalog.municipality
                        ? QStringLiteral("76.934-000")
                        : QStringLiteral("76.%1-%2")
                              .arg(random.between(800, 999))
                              .arg(random.between(0, 999), 3, 10, QChar(u'0'));
        list.append(c);
    };

    for (const Entity& e : catalog.entities) {
        Creditor c;
        c.name = e.name;
        c.digits = e.cnpj;
        // Registered before any draw, so unique never hands out an entity's CNPJ.
        used.insert(e.cnpj);
        c.address = e.address;
        c.city = catalog.municipality;
        c.uf = QStringLiteral("RO");
        c.role = Role::Entity;
        c.entity = e.key;
        add(c);
    }
    for (const Named& n : kNamed) {
        Creditor c;
        c.name = QString::fromUtf8(n.name);
        c.role = n.role;
        c.city = QString::fromUtf8(n.city);
        c.uf = QString::fromUtf8(n.uf);
        c.digits = unique(true);
        // A drawn eight-digit state registration for each named company; persons get none.
        c.inest = QString::number(random.between(10000000, 99999999));
        // Consumes a draw every time, and a second draw only when the fax is given.
        if (random.percent(30)) c.fax = phone(random);
        add(c);
    }
    // The roster grows with the volume so that larger demos spread their
    // movements over more suppliers.
    const int persons = 16 + 4 * scale;
    // Scale 2 gives 24 persons and 8 companies, which with three entities and the named list makes
    // 56 creditors.
    const int companies = 4 * scale;
    for (int i = 0; i < persons; ++i) {
        Creditor c;
        c.company = false;
        c.role = Role::Person;
        // One draw per statement: the order of operands of + is not fixed.
        const QString first = QString::fromUtf8(kFirstNames[random.below(20)]);
        const QString middle = QString::fromUtf8(kSurnames[random.below(16)]);
        const QString last = QString::fromUtf8(kSurnames[random.below(16)]);
        c.name = first + u' ' + middle + u' ' + last;
        c.digits = unique(false);
        c.city = catalog.municipality;
        c.uf = QStringLiteral("RO");
        add(c);
    }
    for (int i = 0; i < companies; ++i) {
        Creditor c;
        const int trade = int(random.below(6));
        // Trades 2 and 5 ("SERVIÇOS GERAIS", "MANUTENÇÃO") are services; the other four are
        // commerce.
        c.role = trade == 2 || trade == 5 ? Role::Services : Role::Commerce;
        // Keeps only the last word of a surname, e.g. "DA SILVA" gives "SILVA".
        const QString partner = QString::fromUtf8(kSurnames[random.below(16)]).section(u' ', -1);
        const QString other = QString::fromUtf8(kSurnames[random.below(16)]).section(u' ', -1);
        c.name = partner + QStringLiteral(" & ") + other + u' ' +
                 QString::fromUtf8(kTrades[trade]) + QStringLiteral(" LTDA");
        c.digits = unique(true);
        c.inest = QString::number(random.between(10000000, 99999999));
        // Sixty percent fall in the municipality and get its fixed CEP; the rest are in Ji-Paraná
        // with a drawn one.
        c.city = random.percent(60) ? catalog.municipality : QStringLiteral("JI-PARANÁ");
        c.uf = QStringLiteral("RO");
        add(c);
    }
    return list;
}

} // namespace sigap::demo
