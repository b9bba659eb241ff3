/*
 * Builds the code lists for the restos window. definicao pairs each Consulta with the DESPES field
 * it fills, a fixed SELECT and the column titles. consulta runs that SELECT in a read-only
 * transaction and returns every row as trimmed text. Each SELECT puts the code first and the
 * description second, which matches the default colunaCodigo and colunaDescricao.
 */
#include "params/RestosLookups.h"

#include "data/DataModule.h"

namespace sigap::params::restos {
namespace {

struct Definicao {
    const char* campo;
    const char* select;
    QStringList colunas;
};

Definicao definicao(Consulta qual) {
    switch (qual) {
    // DISTINCT folds the repeated rows the join with DESDIS gives a unit with several
    // appropriations, and NOT LIKE '9%' drops units whose code starts with 9.
    case Consulta::Unidade:
        // One row per unit that has an appropriation this exercise.
        return {"CODLO_ANT",
                "SELECT DISTINCT TABUNIDADE.CODLO, TABUNIDADE.NOME, TABUNIDADE.PODER, "
                "TABUNIDADE.ORGAO, TABUNIDADE.UNIDADE FROM TABUNIDADE INNER JOIN DESDIS ON "
                "DESDIS.CODLO=TABUNIDADE.CODLO WHERE TABUNIDADE.CODLO NOT LIKE '9%' ORDER BY "
                "TABUNIDADE.PODER,TABUNIDADE.ORGAO,TABUNIDADE.UNIDADE",
                {"Código", "Descrição", "Poder", "Órgão", "Unidade"}};
    case Consulta::Categoria:
        return {"CATEC_ANT",
                "SELECT CATEC, NOME FROM TABCATEC ORDER BY CATEGORIA,GRUPO,MODALIDADE,ELEMENTO,"
                "DESDOBRO",
                {"Código", "Descrição"}};
    case Consulta::FonteUso:
        return {"FRI",
                "select FONINDUSO, DESCRICAO from foninduso order by FONINDUSO",
                {"Código", "Descrição"}};
    case Consulta::FonteGrupo:
        return {"FRG",
                "select FONGRUPO, FONGRUPODESC from fongrupo order by FONGRUPO",
                {"Código", "Descrição"}};
    case Consulta::FonteCodigo:
        return {"FRC",
                "select FONCODIGO, FONCODIGODESC from Foncodigo order by FONCODIGO",
                {"Código", "Descrição"}};
    case Consulta::FonteDetalhe:
        return {
            "FONRO", "select FONRO, DESCRICAO from FONRO order by FONRO", {"Código", "Descrição"}};
    }
    return {};
}

} // namespace

Codigos consulta(TDM& dm, Consulta qual) {
    const Definicao d = definicao(qual);
    Codigos out;
    out.campo = QString::fromLatin1(d.campo);
    out.colunas = d.colunas;
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(tr, QString::fromUtf8(d.select));
    q.open();
    while (q.next()) {
        QStringList linha;
        // Each column is turned to text and trimmed, so padded codes come back without trailing
        // spaces.
        for (int c = 0; c < q.columnCount(); ++c)
            linha << q.value(c).toString().trimmed();
        out.linhas.append(linha);
    }
    return out;
}

} // namespace sigap::params::restos
