#include "db/demo/Councillors.h"

#include "data/Amount.h"
#include "data/CouncillorFile.h"
#include "data/DataPacket.h"
#include "db/demo/Random.h"
#include "db/demo/Taxpayer.h"

#include <QDate>

#include <iterator>

namespace sigap::demo {
namespace {

// A municipality of up to fifteen thousand inhabitants seats nine councillors.
// Names as the window keeps them: upper case, no accents.
const char* const kSeats[] = {
    "JOSE CARLOS PEREIRA DA SILVA", "MARIA APARECIDA DE OLIVEIRA", "ANTONIO MARCOS RODRIGUES",
    "FRANCISCO DAS CHAGAS LIMA",    "ROSANGELA FERREIRA SOUZA",    "EDIVALDO ALVES DE MATOS",
    "LUCIANA BATISTA MOREIRA",      "JOAO BATISTA DOS REIS",       "VALDECIR KLEIN",
};
constexpr int kSeatCount = int(std::size(kSeats));
// First in line among the substitutes of the coalitions.
const char* const kSubstitute = "SIRLEI APARECIDA GOMES";

// Fixed for the legislature; the president's is half as much again.
constexpr Cents kSubsidy = 280000;
constexpr Cents kPresidentSubsidy = 420000;

QString amount(Cents c) {
    return Amount::fromUnits(c * 100).toString(2, u'.');
}

} // namespace

void writeCouncillors(const QString& path, const Catalog& catalog, int year, quint64 seed) {
    // The same people every year: the CPFs come from the seed alone.
    Random people(seed);
    QStringList cpfs;
    for (int i = 0; i <= kSeatCount; ++i)
        cpfs << taxpayer::randomCpf(people);

    // The board changes every two years; the president comes from the first two seats.
    const int president = ((year - 1) / 2) % 2;
    // One councillor takes unpaid leave for a few months and the substitute sits.
    Random leave(seed * 31 + quint64(year));
    const int onLeave = 2 + int(leave.below(kSeatCount - 2));
    const int leaveFrom = int(leave.between(2, 9));
    const int leaveTo = leaveFrom + int(leave.between(1, 2));

    const QString entity =
        QString::number(catalog.entity(Camara).codAudesp).rightJustified(4, u'0');
    RecordSet set(councillors::fields());
    for (int month = 1; month <= 12; ++month) {
        const QDate first(year, month, 1);
        const QDate last(year, month, first.daysInMonth());
        for (int seat = 0; seat < kSeatCount; ++seat) {
            const bool substitute = seat == onLeave && month >= leaveFrom && month <= leaveTo;
            const Cents monthly = seat == president ? kPresidentSubsidy : kSubsidy;
            const qsizetype r = set.appendRow();
            set.setValue(r, "subCodigoEntidade", entity);
            set.setValue(r, "subMesAnoMovimento", last);
            set.setValue(r, "subMesAnoReferencia", last);
            set.setValue(r, "subNomeVereador",
                         QString::fromLatin1(substitute ? kSubstitute : kSeats[seat]));
            set.setValue(r, "subCPF", cpfs[substitute ? kSeatCount : seat]);
            // Extraordinary sessions are not paid since 2006.
            set.setValue(r, "subMensal", amount(monthly));
            set.setValue(r, "subExtraordinario", amount(0));
            set.setValue(r, "subTotal", amount(monthly));
        }
    }
    datapacket::save(set, path);
}

} // namespace sigap::demo
