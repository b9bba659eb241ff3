/*
 * Builds one year's LRF publications register in memory, as a RecordSet with the fields of
 * params::lrfPublications(), and saves it to `path` through datapacket::save. The lambda add fills
 * one row per report. The loop over the even months calls it twelve times: six RREO of the
 * prefeitura and, in months 4, 8 and 12, one RGF each for the prefeitura and the câmara.
 */
#include "db/demo/Publications.h"

#include "data/DataPacket.h"
#include "registers/LrfPublications.h"

#include <QDate>

namespace sigap::demo {
namespace {

// Codes written to TipoRel (kRreo, kRgf) and TipoComunic (the other two).
constexpr int kRreo = 1;
constexpr int kRgf = 2;
constexpr int kDiarioOficialEstado = 6;
constexpr int kInternet = 9;

} // namespace

void writePublications(const QString& path, const Catalog& catalog, int year) {
    RecordSet set(params::lrfPublications().fields);
    const auto add = [&](EntityKey entity, int report, int month, int medium) {
        // The reference is the month's last day: month 2 of 2024 gives 29 February.
        const QDate reference(year, month, QDate(year, month, 1).daysInMonth());
        // month / 2 and month / 4 number the period, so month 8 is the 4º bimestre and the 2º
        // quadrimestre.
        const QString name =
            report == kRreo
                ? QStringLiteral("RREO do %1º bimestre de %2").arg(month / 2).arg(year)
                : QStringLiteral("RGF do %1º quadrimestre de %2").arg(month / 4).arg(year);
        const qsizetype r = set.appendRow();
        set.setValue(r, "Entidade", catalog.entity(entity).codAudesp);
        set.setValue(r, "Descricao", name);
        set.setValue(r, "Exercicio", year);
        set.setValue(r, "DataRef", QDateTime(reference, QTime(0, 0)));
        set.setValue(r, "DataPub", QDateTime(reference.addDays(30), QTime(0, 0)));
        set.setValue(r, "TipoComunic", medium);
        set.setValue(r, "TipoRel", report);
    };
    for (int month = 2; month <= 12; month += 2) {
        add(Prefeitura, kRreo, month, kDiarioOficialEstado);
        if (month % 4 == 0) {
            add(Prefeitura, kRgf, month, kDiarioOficialEstado);
            add(Camara, kRgf, month, kInternet);
        }
    }
    datapacket::save(set, path);
}

} // namespace sigap::demo
