/*
 * Gives each restos test its own host installation without a previous year, a TDM connected to its
 * ini file, and a ScriptedPort. SetUp seeds fichas, units, categories, a supplier and the expense
 * chart before connecting. resto() then adds commitments or annulments, and column() reads one
 * value back, with "-" for null.
 */
#pragma once

#include "data/DataModule.h"
#include "maintenance/QtPrinting.h"
#include "support/HostInstallation.h"
#include "support/ScriptedPort.h"

#include <gtest/gtest.h>

namespace sigap::test {

// A small host with restos a pagar (ficha 1, account 3211) of two entities,
// an appropriation of the year (ficha 2, unit 020101), a piece of the expense
// chart, and the registries the restos window checks against.
class RestosSample : public ::testing::Test {
protected:
    void SetUp() override {
        // Fichas 1 and 3 have EXTRA 'S' and belong to entities 1 and 2. Ficha 2 has EXTRA 'N' and
        // unit 020101, which gives 020101 an appropriation and leaves 030101 without one. TABCATEC
        // holds only 3.3.90.39.01 and 3.3.90.36.06.
        for (const char* sql : {
                 "insert into DESDIS (FICHA, EMPRESA, EXTRA, BALCO) values (1, 1, 'S', "
                 "'321101010000000')",
                 "insert into DESDIS (FICHA, EMPRESA, EXTRA, BALCO) values (3, 2, 'S', "
                 "'321102010000000')",
                 "insert into DESDIS (FICHA, EMPRESA, EXTRA, BALCO, CODLO) values (2, 1, 'N', "
                 "'333903901000000', '020101')",
                 "insert into TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) values ('020101', "
                 "'02', '01', '01', 'SECRETARIA DE ADMINISTRAÇÃO')",
                 "insert into TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) values ('030101', "
                 "'03', '01', '01', 'SECRETARIA SEM FICHA')",
                 "insert into TABCATEC (CATEC, NOME) values ('3.3.90.39.01', 'SERVIÇOS')",
                 "insert into TABCATEC (CATEC, NOME) values ('3.3.90.36.06', 'PESSOA FÍSICA')",
                 "insert into DESFOR (CODIF, NOME) values (7, 'FORNECEDOR & CIA LTDA')",
             })
            inst.execute(QString::fromUtf8(sql));
        // Element 39 and its sub-element have GRUPO 'F', while element 36 has a blank GRUPO, so
        // its categories need a sub-element listed in the chart.
        for (const auto& [balco, grupo] : {std::pair{"300000000000000", " "},
                                           {"330000000000000", " "},
                                           {"333000000000000", " "},
                                           {"333900000000000", " "},
                                           {"333903900000000", "F"},
                                           {"333903901000000", "F"},
                                           {"333903600000000", " "},
                                           {"333903606000000", "F"}})
            inst.execute("insert into CONPLA_TCE (BALCO, GRUPO) values (?, ?)",
                         {QString::fromLatin1(balco), QString::fromLatin1(grupo)});
        dm.connectCurrent();
    }

    // A resto commitment of ficha 1 (or `ficha`) by supplier 7.
    void resto(int pkemp, int nempg, const db::Value& codlo, const db::Value& cfpro,
               const db::Value& catec, const QString& vadem = QStringLiteral("1234.50"),
               int pkempa = 0, int ficha = 1) {
        // With pkempa set, the row is an annulment: PKEMPA points to the commitment, PKEMPR is
        // null and TPEM is 'AN'. Otherwise PKEMPR is the row's own key and TPEM is 'EX'. Every row
        // shares the same issue date, supplier 7 and FRG '1'.
        inst.execute("insert into DESPES (PKEMP, PKEMPA, PKEMPR, FICHA, NEMPG, TPEM, DATAE, VADEM, "
                     "CODIF, CODLO_ANT, CFPRO_ANT, CATEC_ANT, FRI, FRG, FRC, FONRO) values (?, ?, "
                     "?, ?, ?, ?, ?, ?, 7, ?, ?, ?, 0, '1', '00', 0)",
                     {pkemp, pkempa ? db::Value(pkempa) : db::Value(),
                      pkempa ? db::Value() : db::Value(pkemp), ficha, nempg,
                      pkempa ? QStringLiteral("AN") : QStringLiteral("EX"),
                      QDateTime(QDate(2022, 3, 1), QTime(0, 0)), vadem, codlo, cfpro, catec});
        // Only commitments get a FRESPA register row, which holds the same unit.
        if (!pkempa)
            inst.execute("insert into FRESPA (PKEMP, CODLO_ANT) values (?, ?)", {pkemp, codlo});
    }
    QString column(const QString& sql, const db::Params& params = {}) {
        const db::Value v = inst.scalar(sql, params);
        // A null result reads as "-", which lets tests tell null apart from empty text.
        return v.isNull() ? QStringLiteral("-") : v.toString();
    }

    HostInstallation inst{{.previousYear = false}};
    TDM dm{inst.iniPath()};
    ScriptedPort port;
};

} // namespace sigap::test
