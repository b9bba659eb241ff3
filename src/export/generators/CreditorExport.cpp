/*
 * Turns each row of the Credor registry source into one element of CREDOR.XML. Text fields go
 * through LimpaTexto, and cep() brings the CEP to eight digits. A blank or invalid name, CPF/CNPJ,
 * address, city, UF or CEP is logged against the row's 1-based number, with the supplier screen
 * named by its CODIF. A run that is already stopped does nothing. ctx.beginRows gets the row count
 * before the loop and ctx.rowDone is asked after every row. The file is written only when no
 * rowDone call has ended the loop.
 */
#include "export/files/Catalogue.h"
#include "export/files/Formatting.h"
#include "export/files/Taxpayer.h"
#include "export/generators/GeneratorSupport.h"
#include "export/generators/RegistryExports.h"
#include "export/generators/RegistrySources.h"

namespace sigap {
namespace {

// "#00000000" of the digits, cut to eight: 7680000 -> 07680000. Worked on the
// text, so that no number of digits can overflow.
QString cep(const QString& digits) {
    // Leading zeros go first so that the cut keeps the significant digits: "000012345678" becomes
    // "12345678", not "00001234".
    qsizetype zeros = 0;
    while (zeros < digits.size() && digits[zeros] == u'0')
        ++zeros;
    // rightJustified pads but never shortens, so left(8) does the cutting: "123456789" gives
    // "12345678".
    return digits.mid(zeros).rightJustified(8, u'0').left(8);
}

} // namespace

void Credor(RunContext& ctx) {
    // Returns before CRIAR_ARQ, so a stopped run creates no file.
    if (ctx.stopped()) return;
    ctx.Error = false;
    const FileLayout& l = layout(QStringLiteral("CREDOR.XML"));
    ctx.CRIAR_ARQ(l.listedName);
    RecordSet out = l.createRecordSet();
    const QString entidade = codigoEntidade(ctx);
    const RecordSet& src = registrySource(ctx, Registry::Credor);
    const QDate movimento = mesAnoMovimento(ctx);

    ctx.beginRows(src.rowCount());
    for (qsizetype r = 0; r < src.rowCount(); ++r) {
        const qint64 linha = r + 1;
        const QString codif = src.text(r, QStringLiteral("CODIF"));
        const QString fornecedores =
            QStringLiteral(
                "MÓDULO CONTAS - MENU CADASTROS AUXILIARES - FORNECEDORES (COD.FORNEC nº ") +
            codif + u')';
        // Every check below except the name length logs through this, with the supplier screen and
        // the row number.
        const auto log = [&](const QString& descricao) {
            ctx.Log(l.listedName, descricao, fornecedores, linha);
        };
        const auto text = [&](const char* field) { return src.text(r, QLatin1String(field)); };

        const qsizetype n = out.appendRow();
        out.setValue(n, QStringLiteral("creCodigoEntidade"), entidade);
        out.setValue(n, QStringLiteral("CREMESANOMOVIMENTO"), movimento);

        out.setValue(n, QStringLiteral("CRENOMECREDOR"), LimpaTexto(u'C', text("CRENOMECREDOR")));
        // Length is measured on the cleaned name just stored, not on the raw source text.
        if (out.text(n, QStringLiteral("CRENOMECREDOR")).size() < 10)
            ctx.Log(l.listedName, QStringLiteral("NOME DO CREDOR COM MENOS DE 10 CARACTERES"),
                    QStringLiteral(
                        "MÓDULO CONTAS - CADASTROS AUXILIARES > FORNECEDORES (COD.FORNEC nº ") +
                        codif + u')',
                    linha);

        const QString insmf = text("CRECNPJCPF");
        // A blank CPF/CNPJ leaves the field unset. Only a non-blank one is cleaned, stored and
        // validated.
        if (insmf.trimmed().isEmpty()) {
            log(QStringLiteral("CAMPO CPF/CNPJ DO CREDOR NÃO PODE SER VAZIO"));
        } else {
            const QString digits = LimpaTexto(u'I', insmf);
            out.setValue(n, QStringLiteral("CRECNPJCPF"), digits);
            // Type "01" is a legal person: a CNPJ. Anything else is tested as a CPF.
            if (text("CODTIP") == u"01") {
                // The check runs on the cleaned digits that were stored, so the file holds exactly
                // the value that was tested.
                if (!taxpayer::cnpjValido(digits))
                    log(QStringLiteral("CAMPO CNPJ DO CREDOR NÃO PODE SER VAZIO"));
            } else if (!taxpayer::cpfValido(digits)) {
                log(QStringLiteral("CAMPO CPF DO CREDOR NÃO PODE SER VAZIO"));
            }
        }

        // Optional: when blank the field stays unset rather than holding an empty cleaned string.
        if (!text("CREINSCRICAOESTADUAL").trimmed().isEmpty())
            out.setValue(n, QStringLiteral("CREINSCRICAOESTADUAL"),
                         LimpaTexto(u'I', text("CREINSCRICAOESTADUAL")));
        out.setValue(n, QStringLiteral("CREINSCRICAOMUNICIPAL"), codif);

        // Cut to 30 characters after cleaning. The emptiness check below looks at the raw source
        // text, not at this result.
        out.setValue(n, QStringLiteral("CREENDERECO"),
                     LimpaTexto(u'C', text("CREENDERECO")).left(30));
        if (text("CREENDERECO").trimmed().isEmpty())
            log(QStringLiteral("CAMPO ENDERECO DO CREDOR NÃO PODE SER VAZIO"));

        out.setValue(n, QStringLiteral("CRECIDADE"), LimpaTexto(u'C', text("CRECIDADE")));
        if (text("CRECIDADE").trimmed().isEmpty())
            log(QStringLiteral("CAMPO CIDADE DO CREDOR NÃO PODE SER VAZIO"));

        out.setValue(n, QStringLiteral("CREUF"), LimpaTexto(u'C', text("CREUF")));
        // The UF is read back after cleaning, so ValidaUF sees what the file will hold.
        const QString uf = out.text(n, QStringLiteral("CREUF"));
        if (uf.trimmed().isEmpty())
            log(QStringLiteral("CAMPO U.F. DA CIDADE DO CREDOR NÃO PODE SER VAZIO"));
        else if (!ValidaUF(uf))
            log(QStringLiteral("CAMPO U.F. DA CIDADE DO CREDOR INVÁLIDO"));

        // A CEP with no digit at all is as good as none.
        const QString cepDigits =
            text("CRECEP").trimmed().isEmpty() ? QString() : LimpaTexto(u'I', text("CRECEP"));
        // With digits, the field gets cep(cepDigits). Without them, the field stays unset and the
        // row is logged.
        if (!cepDigits.isEmpty())
            out.setValue(n, QStringLiteral("CRECEP"), cep(cepDigits));
        else
            log(QStringLiteral("CAMPO CEP DO CREDOR NÃO PODE SER VAZIO"));

        if (!text("CREFONE").trimmed().isEmpty())
            out.setValue(n, QStringLiteral("CREFONE"), LimpaTexto(u'I', text("CREFONE")));
        if (!text("CREFAX").trimmed().isEmpty())
            out.setValue(n, QStringLiteral("CREFAX"), LimpaTexto(u'I', text("CREFAX")));
        out.setValue(n, QStringLiteral("CRETIPOCREDOR"), text("CRETIPOCREDOR"));
        // A false answer ends the generator at once, so no file is written for a partial set.
        if (!ctx.rowDone()) return;
    }
    ctx.writeFile(l.listedName, l.root, out);
}

} // namespace sigap
