#pragma once

#include "support/HostInstallation.h"

namespace sigap::test {

// Five liquidation movements of four commitments of 2024:
// - commitment 5 (PKEMP 1): liquidation 1 of 100.50 on 10/03 by "NOTA FISCAL",
//   liquidation 2 without value on 02/04 by "RECIBO", no documents;
// - commitment 3 (PKEMP 2): a resto of 2023 entered this year, no document;
// - commitment 4 (PKEMP 3): a resto of 2024 itself, no document;
// - commitment 6 (PKEMP 4): liquidation 1 by "Nota Fiscal" with documents 7
//   (no authorization) and 8 (authorized), and liquidation 2 by "RECIBO"
//   with document 9 (no authorization, no value).
inline void insertLiquidationSample(HostInstallation& inst) {
    for (const char* sql : {
             "insert into DESFOR (CODIF, NOME) values (1, 'FORNECEDOR UM LTDA')",
             "insert into DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO) values (10, 1, 'N', "
             "'020101', '333903900000000')",
             "insert into DESPES (PKEMP, FICHA, NEMPG, TPEM, CODIF, PROC, VAPAG) values "
             "(1, 10, 5, 'OR', 1, '12/2024', 50)",
             "insert into DESPES (PKEMP, FICHA, NEMPG, TPEM, CODIF, ANO_RESTO) values "
             "(2, 10, 3, 'EX', 1, 2023)",
             "insert into DESPES (PKEMP, FICHA, NEMPG, TPEM, CODIF, ANO_RESTO) values "
             "(3, 10, 4, 'EX', 1, 2024)",
             "insert into DESPES (PKEMP, FICHA, NEMPG, TPEM, CODIF) values (4, 10, 6, 'OR', 1)",
             "insert into DESLIQ (PKEMP, NUMSUB, DATAE, VADEM, DOC) values "
             "(1, 1, '2024-03-10', 100.50, 'NOTA FISCAL ELETRÔNICA Nº 12')",
             "insert into DESLIQ (PKEMP, NUMSUB, DATAE, VADEM, DOC) values "
             "(1, 2, '2024-04-02', null, 'RECIBO')",
             "insert into DESLIQ (PKEMP, NUMSUB, DATAE, VADEM, DOC) values "
             "(2, 1, '2024-01-15', 20, 'RECIBO')",
             "insert into DESLIQ (PKEMP, NUMSUB, DATAE, VADEM, DOC) values "
             "(3, 1, '2024-02-15', 30, 'RECIBO')",
             "insert into DESLIQ (PKEMP, NUMSUB, DATAE, VADEM, DOC) values "
             "(4, 1, '2024-05-20', 40, 'Nota Fiscal de serviço')",
             "insert into DESLIQ (PKEMP, NUMSUB, DATAE, VADEM, DOC) values "
             "(4, 2, '2024-05-21', 5, 'RECIBO')",
             "insert into NOTA (PKEMP, NUMSUB, NOTA, SERIE, VALOR) values "
             "(4, 1, '000000000007', 'A', 30.1)",
             "insert into NOTA (PKEMP, NUMSUB, NOTA, SERIE, VALOR, AUTORIZANF) values "
             "(4, 1, '000000000008', 'A', 9.9, 'AUT-8')",
             "insert into NOTA (PKEMP, NUMSUB, NOTA) values (4, 2, '000000000009')",
         })
        inst.execute(QString::fromUtf8(sql));
}

} // namespace sigap::test
