/*
 * Connects export runs to the archive. runKeeper captures the installation's data folder, kept
 * count and user, and returns a hook. The hook builds a manifest from the run context and request
 * and hands the run's output files to keepRun. groupWords and groupsOf convert between the four
 * group flags and their command-line words.
 */
#include "history/RunKeeper.h"

#include "data/DataModule.h"
#include "data/Error.h"
#include "history/RunArchive.h"

#include <QDir>

namespace sigap::history {
namespace {

// Flag g maps to word g in both directions, so this order must match the request's group array.
const QStringList kGroupWords = {"negocios", "complementares", "relacionamento", "orcamento"};

} // namespace

QStringList groupWords(const std::array<bool, 4>& groups) {
    QStringList words;
    for (size_t g = 0; g < groups.size(); ++g)
        if (groups[g]) words.append(kGroupWords[qsizetype(g)]);
    return words;
}

std::array<bool, 4> groupsOf(const QStringList& words) {
    std::array<bool, 4> groups{};
    for (const QString& w : words)
        if (const qsizetype i = kGroupWords.indexOf(w); i >= 0) groups[size_t(i)] = true;
    return groups;
}

QString systemUser() {
    // USER is the usual variable on Unix-like systems and USERNAME on Windows; the result is empty
    // when neither is set.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = qEnvironmentVariable("USERNAME");
    return user;
}

std::function<void(const RunContext&, const ExportRequest&)> runKeeper(const TDM& dm,
                                                                       const QString& user) {
    // Read once, when the hook is made: later edits to the ini do not reach runs made with this
    // hook.
    const QString dataFolder = dm.paths().retornaCaminho(QStringLiteral("D"));
    const int keep = runsKeptPerMonth(dm.iniPath());
    return [dataFolder, keep, user](const RunContext& ctx, const ExportRequest& req) {
        Manifest m;
        m.entity = ctx.entidade;
        m.entityName = req.entityItem;
        m.year = ctx.ano;
        m.month = ctx.mes;
        m.consolidated = ctx.consolidada;
        m.closedBalance = ctx.balancoFechado;
        m.groups = groupWords(req.groups);
        m.orgao = req.orgao.trimmed();
        m.unidade = req.unidade.trimmed();
        m.programVersion = QStringLiteral(SIGAP_VERSION);
        m.user = user;
        m.time = QDateTime::currentDateTime();
        // The files as the run left them in the output folder.
        const QStringList present = QDir(ctx.outputFolder).entryList(QDir::Files);
        QStringList names;
        for (const FileRow& row : ctx.files)
            for (const QString& entry : present)
                if (entry.compare(row.name, Qt::CaseInsensitive) == 0) names.append(entry);
        try {
            const KeptRun kept = keepRun(dataFolder, m, ctx.outputFolder, names, keep);
            for (const QString& note : kept.notes)
                ctx.port.message(QStringLiteral("Aviso"), note, UserPort::Icon::Warning);
        } catch (const Error& e) {
            // Any archive failure gets a prefix saying the history was not written; this hook only
            // reads the output files.
            throw Error(QStringLiteral("Histórico da remessa não gravado: ") + e.message());
        }
    };
}

} // namespace sigap::history
