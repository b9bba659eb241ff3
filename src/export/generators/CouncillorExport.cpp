#include "data/CouncillorFile.h"
#include "export/files/Catalogue.h"
#include "export/files/Formatting.h"
#include "export/files/XmlWriter.h"
#include "export/generators/GeneratorSupport.h"
#include "export/generators/RegistryExports.h"

#include <QFileInfo>

namespace sigap {

// The councillor subsidies come from the program's own file, kept by the
// councillor window; only legislative entities (TIPO 2) send them.
void Vereador(RunContext& ctx) {
    if (ctx.stopped()) return;
    ctx.Error = false;
    const FileLayout& l = layout(QStringLiteral("SUBSIDIOVEREADORES.XML"));
    ctx.CRIAR_ARQ(l.listedName);
    RecordSet out = l.createRecordSet();

    const Value tipo = db::scalar(
        ctx.reader(), QStringLiteral("SELECT FIRST 1 TIPO FROM TABEMPRESA WHERE CODAUDESP = ?"),
        {ctx.CODAUDESP});
    const QString folder = ctx.dm.paths().retornaCaminho(QStringLiteral("D"));
    // The file the councillor window edits; an older layout reads with the
    // movement month as reference month, as the start-up conversion writes it.
    if (tipo.toString().trimmed() == u"2" && QFileInfo::exists(folder + councillors::kFile)) {
        const RecordSet vereadores = councillors::load(folder);
        const QDate movimento = mesAnoMovimento(ctx);
        const QString entidade = codigoEntidade(ctx);
        const int referencia = vereadores.fieldIndex(QStringLiteral("subMesAnoReferencia"));
        const int codigo = vereadores.fieldIndex(QStringLiteral("subCodigoEntidade"));
        ctx.beginRows(vereadores.rowCount());
        for (qsizetype r = 0; r < vereadores.rowCount(); ++r) {
            // "Normal": the selected entity's councillors up to the reference month.
            const bool kept = ctx.consolidada ||
                              (codigo >= 0 && vereadores.value(r, codigo).toString() == entidade &&
                               referencia >= 0 && !vereadores.value(r, referencia).isNull() &&
                               vereadores.value(r, referencia).toDate() <= movimento);
            if (kept) {
                const qsizetype n = out.appendRow();
                for (const Field& f : l.fields) {
                    const int c = vereadores.fieldIndex(f.name);
                    if (c >= 0) out.setValue(n, f.name, vereadores.value(r, c));
                }
                out.setValue(n, QStringLiteral("subMesAnoMovimento"), movimento);
            }
            if (!ctx.rowDone()) return;
        }
    }
    ctx.writeFile(l.listedName, l.root, out);
}

} // namespace sigap
