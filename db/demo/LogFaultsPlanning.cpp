#include "data/Error.h"
#include "db/demo/LogFaults.h"

#include <QFile>
#include <QSaveFile>

// The problems the planning files log, shown by the September run of the
// budget files: the planning module's fiscal-target file left half written,
// and a revenue fiche of the prefeitura without its source of funds.
//
// Not seeded, because the run of entity 01 cannot meet them:
// - "CAMPO CODIGO DA ENTIDADE (TCE) NÃO PODE SER VAZIO" of Ppa.XML: with
//   "Normal" the file holds only the actions of the selected entity, which
//   has its audit-court code.
// - "ARQUIVO LDOMETAS.XML NÃO ENCONTRADO" of PpaLdo.XML: entity 01 is the
//   prefeitura, whose run is refused before it starts when the file is
//   missing.
// Ppa.XML and LoaDespesa.XML log nothing else.
namespace sigap::demo {
namespace {

constexpr int kMonth = 9;

void add(LogFaultSeeder& s, const QString& file, const QString& description, const QString& key,
         const QString& text) {
    s.add(kMonth, {QStringLiteral("orcamento")}, file, description, key, text);
}

void targets(LogFaultSeeder& s) {
    const QString path = s.dataFolder() + QStringLiteral("LDOMETAS.XML");
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Demonstração: sem ") + path +
                    QStringLiteral(" para semear a falha do PpaLdo.XML."));
    const QByteArray bytes = in.readAll();
    in.close();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes.left(bytes.size() / 2)) < 0 ||
        !out.commit())
        throw Error(QStringLiteral("Demonstração: não foi possível gravar ") + path);
    add(s, QStringLiteral("PpaLdo.XML"),
        QStringLiteral("ARQUIVO LDOMETAS.XML INVÁLIDO OU INCOMPLETO - METAS FISCAIS NÃO LIDAS"),
        QStringLiteral("LDOMETAS.XML"),
        QStringLiteral("LDOMETAS.XML cortado ao meio, como uma gravação interrompida"));
}

// The last budget revenue fiche of the prefeitura (the revenue files' fault
// takes the first) loses its source of funds.
void fiche(LogFaultSeeder& s) {
    const RevenueFicha& chosen = *prefeituraRevenueFichas(s.exercise(), "LoaReceita.XML").last();
    s.change(QStringLiteral("update RECDIS set FONINDUSO = null, FONGRUPO = null, FONCODIGO = '',"
                            " FONRO = null where FICHA = ?"),
             {chosen.ficha});
    const QString text = revenueSourceText(chosen);
    for (const char* part : {"INDUSO", "GRUPO", "CODIGO", "DETALH. RO"})
        add(s, QStringLiteral("LoaReceita.XML"),
            QStringLiteral("CAMPO F.R. %1 DA FICHA DE ORÇAMENTO NÃO PODE SER VAZIO")
                .arg(QLatin1String(part)),
            QString::number(chosen.ficha), text);
}

} // namespace

void seedPlanningLogFaults(LogFaultSeeder& s) {
    targets(s);
    fiche(s);
}

} // namespace sigap::demo
