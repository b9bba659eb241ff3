/*
 * Carries out one export run from a request: gerar builds a Run and calls execute. execute sets
 * the output and program folders, using a temporary folder or checkFolder in a dry run. It then
 * goes through the window checks, the database checks and the optional pre-run hook, and in a real
 * run creates and locks the output folder. Next it runs the selected generators in runSteps order,
 * and complete finishes with file validation, the saved log, the post-run analysis and the daily
 * lock. Run shares the log (CdsLog), the file list and the stop flag para with its RunContext.
 * Every exit returns through finish(), and exceptions from hostDataChecks on become a Failed
 * result through failed().
 */
#include "export/run/ExportRun.h"

#include "export/generators/BalanceExports.h"

#include "balance/Entities.h"
#include "data/DataPacket.h"
#include "data/Error.h"
#include "data/Paths.h"
#include "export/files/Formatting.h"
#include "export/files/XmlWriter.h"
#include "export/run/FolderLock.h"
#include "export/run/RunChecks.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <optional>

namespace sigap {
namespace {

using Outcome = ExportResult::Outcome;

bool existsNoCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (dir.exists(name)) return true;
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The messages of the checks before the run: shown, then the run stops.
struct Refusal {
    QString title;
    QString text;
    UserPort::Icon icon = UserPort::Icon::Warning;
};

class Run {
public:
    Run(TDM& dm, ExportPort& port, const ExportRequest& request)
        : dm_(dm), port_(port), req_(request), ctx_(dm, port) {
        // check asks for a dry run: the context is told so, and execute moves the output and
        // program folders away from the real ones.
        ctx_.dryRun = request.check;
    }

    ExportResult execute();

private:
    // Shows the message, stores it as the result and returns through finish(); callers still
    // return false themselves.
    ExportResult refuse(const Refusal& r) {
        port_.message(r.title, r.text, r.icon);
        result_.outcome = Outcome::Refused;
        result_.message = r.text;
        return finish();
    }
    // Copies the log and file list the context holds at that moment, so every exit reports what
    // was made so far.
    ExportResult finish() {
        result_.log = ctx_.CdsLog;
        result_.files = ctx_.files;
        return result_;
    }
    bool checksBeforeRun(); // steps 2 to 6: no database yet
    bool hostDataChecks();  // steps 7 to 12
    void generate();        // step 16
    void complete();        // step 17
    void checkWrittenFiles();
    void failed(const QString& text); // step 18
    bool holdOutputFolder();          // created when asked, and locked
    void saveLog();

    TDM& dm_;
    ExportPort& port_;
    const ExportRequest& req_;
    RunContext ctx_;
    ExportResult result_;
    // The dry run's output and program folder; no other run makes one (a
    // killed run would leave it behind).
    std::optional<QTemporaryDir> scratch_;
    std::optional<FolderLock> folderLock_;
    // started_ tells execute and failed() that runStarted was sent and runFinished is still owed;
    // complete clears it once it sends runFinished.
    bool started_ = false;
    bool logUnwritable_ = false;
};

bool Run::checksBeforeRun() {
    // Only December (code "12") asks first; a No answer refuses without a message, so
    // result_.message stays empty.
    const QString mes = req_.monthItem.left(2);
    if (mes == QLatin1String("12") &&
        !port_.ask(
            QStringLiteral("Deseja Continuar"),
            QStringLiteral("Em dezembro, caso o balanço SIGAP já esteja fechado é necessário "
                           "marcar o flag \"Balanço SIGAP Fechado?\" antes de gerar os "
                           "arquivos"))) {
        result_.outcome = Outcome::Refused;
        return false;
    }
    if (req_.orgao.trimmed().isEmpty()) {
        refuse(
            {QStringLiteral("Aviso"),
             QStringLiteral("Digite o código do órgão para preenchimento dos arquivos de Receita "
                            "e Balancete da Receita"),
             UserPort::Icon::Information});
        return false;
    }
    if (req_.unidade.trimmed().isEmpty()) {
        refuse({QStringLiteral("Aviso"),
                QStringLiteral("Digite o código da Unidade Orçamentária para preenchimento dos "
                               "arquivos de Receita e Balancete da Receita"),
                UserPort::Icon::Information});
        return false;
    }
    // Typed elsewhere than in the window (a command line, a settings file).
    for (const auto& [code, name] : {std::pair{&req_.orgao, QStringLiteral("órgão")},
                                     std::pair{&req_.unidade, QStringLiteral("unidade")}}) {
        if (revenueCodeValid(*code)) continue;
        refuse({QStringLiteral("Aviso"),
                QStringLiteral("O código da %1 das receitas deve ter um ou dois dígitos (0 a 99): "
                               "\"%2\"")
                    .arg(name, *code),
                UserPort::Icon::Information});
        return false;
    }
    // A dry run writes to its own folder, so only a real run needs one, and a folder that does not
    // exist yet is accepted only when createOutputFolder asks for it.
    if (!req_.check && (req_.outputFolder.isEmpty() ||
                        (!req_.createOutputFolder && !QFileInfo(req_.outputFolder).isDir()))) {
        refuse({QStringLiteral("Atenção"),
                QStringLiteral("Local onde o Arquivo será gerado Inexistente!")});
        // The folder picker opens after the refusal, but the run still ends here and its result is
        // not read.
        SelecionaPasta(port_, QStringLiteral("Selecione arquivo ou pasta"));
        return false;
    }
    if (std::none_of(req_.groups.begin(), req_.groups.end(), [](bool g) { return g; })) {
        refuse({QStringLiteral("Atenção"),
                QStringLiteral("Selecione pelo menos 1(um) tipo de arquivo a ser gerado!")});
        return false;
    }
    // Group 3 with an entity item containing "PREF" needs LDOMETAS.XML in the data folder ("D"),
    // in any letter case.
    if (req_.groups[3] && req_.entityItem.contains(QLatin1String("PREF")) &&
        !existsNoCase(dm_.paths().retornaCaminho(QStringLiteral("D")),
                      QStringLiteral("LDOMETAS.XML"))) {
        refuse({QStringLiteral("Atenção"),
                QStringLiteral("Para gerar o arquivo PPALOA.XML é necessário realizar o "
                               "preenchimento das metas fiscais no módulo PPA/LDO.")});
        return false;
    }
    return true;
}

bool Run::hostDataChecks() {
    db::Transaction& tr = ctx_.reader();
    // Entity and month are the first two characters of their items, while the year comes from
    // CADCLI rather than from the request.
    ctx_.entidade = req_.entityItem.left(2);
    ctx_.mes = req_.monthItem.left(2);
    ctx_.ano = db::scalar(tr, QStringLiteral("SELECT MEXER FROM CADCLI")).toString().trimmed();
    ctx_.dia = UltimoDiaMes(ctx_.mes, ctx_.ano);
    ctx_.consolidada = req_.consolidada;
    ctx_.balancoFechado = req_.balancoFechado;

    db::Query empresa(tr, QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = ?"));
    empresa.open({ctx_.entidade});
    if (!empresa.next()) {
        refuse({QStringLiteral("Atenção"), balance::entidadeInexistente(ctx_.entidade)});
        return false;
    }
    // An entity without its code runs: each file logs it.
    const Value cod = empresa.value(QStringLiteral("CODAUDESP"));
    ctx_.CODAUDESP = cod.isNull() ? 0 : cod.toInt();
    empresa.close();
    ctx_.orgaoReceita = req_.orgao.trimmed().toInt();
    ctx_.unidadeReceita = req_.unidade.trimmed().toInt();

    // The pre-run hook runs only when set; any line it returns refuses the run and is shown in the
    // analysis window.
    if (req_.preRunCheck) {
        const QStringList problems = req_.preRunCheck(ctx_);
        if (!problems.isEmpty()) {
            port_.showAnalysis(QStringLiteral("TCE/RO"), problems);
            result_.analysis = problems;
            result_.outcome = Outcome::Refused;
            return false;
        }
    }
    const int year = ctx_.ano.toInt();
    const QDate inicio(year, ctx_.mes.toInt(), 1);
    const QDate fim(year, ctx_.mes.toInt(), ctx_.dia.toInt());
    // The checks run in order and stop at the first false; nothing is shown here, and
    // result_.message stays empty.
    if (!runchecks::pagamentosRateados(ctx_) || !runchecks::rotinaDoMes(ctx_, req_.monthItem) ||
        !runchecks::CONFRONTA_RECEITA_CONTAS_CONDIA_TCE(ctx_, inicio, fim) ||
        !runchecks::CONFRONTA_DESPESA_CONTAS_CONDIA_TCE(ctx_, inicio, fim)) {
        result_.outcome = Outcome::Refused;
        return false;
    }
    return true;
}

bool Run::holdOutputFolder() {
    const QString& folder = req_.outputFolder;
    // A missing folder is created only when asked and only when isFolderOfThisSystem accepts it;
    // an existing folder is used as it is.
    if (req_.createOutputFolder && !QFileInfo(folder).isDir() &&
        (!isFolderOfThisSystem(folder) || !QDir().mkpath(folder))) {
        refuse({QStringLiteral("Atenção"),
                QStringLiteral("Não é possível criar o diretório: ") + folder});
        return false;
    }
    // The lock object is built before the attempt so its refusal() text can be read, and it is
    // reset on failure so folderLock_ holds only a lock that was taken.
    folderLock_.emplace(folder);
    if (!folderLock_->tryLock()) {
        refuse({QStringLiteral("Atenção"), folderLock_->refusal()});
        folderLock_.reset();
        return false;
    }
    return true;
}

void Run::generate() {
    // A request's own generator table replaces the built-in one; a step whose generator is not in
    // the table is skipped but still counted as done.
    const QHash<QString, Generator>& table =
        req_.generators.isEmpty() ? builtInGenerators() : req_.generators;
    const int year = ctx_.ano.toInt();
    // The longest wait on the database, the trial balance, is computed ahead
    // on a connection of its own while the files before it are written. The
    // big liquidation and payment queries are not: rows read ahead wait in
    // memory beside the file being made, and two readers cost more processor
    // time than they save.
    if (req_.generators.isEmpty())
        for (const RunStep& step : runSteps())
            if (req_.groups[size_t(step.group)] && year >= step.fromYear &&
                step.generator == u"Balancete")
                startBalanceAhead(ctx_);
    for (const RunStep& step : runSteps()) {
        if (!req_.groups[size_t(step.group)] || year < step.fromYear) continue;
        // The stop flag is checked before and after each generator, so a stop inside one ends the
        // run before progress counts it.
        if (ctx_.stopped()) return;
        if (const auto it = table.find(step.generator); it != table.end()) (*it)(ctx_);
        if (ctx_.stopped()) return;
        // overallDone is capped at overallTotal, so the bar never passes its total.
        ctx_.overallDone = std::min(ctx_.overallDone + 1, ctx_.overallTotal);
        port_.overallProgress(ctx_.overallDone, ctx_.overallTotal);
        port_.yield();
    }
}

// A file the validator rejects was not made right, whatever its generator
// thought: each problem goes to the log with where to fix it, and the file is
// listed with errors, so no lock is set on it.
void Run::checkWrittenFiles() {
    if (!req_.writtenFilesCheck) return;
    QStringList written;
    for (const FileRow& row : ctx_.files)
        written << row.name;
    const QList<validate::Problem> problems =
        req_.writtenFilesCheck(ctx_.outputFolder, ctx_.ano.toInt(), req_.groups, written);
    // A record the generator has logged already is pointed at once, in the
    // generator's words.
    QSet<QString> logged;
    const auto record = [](const QString& file, qint64 row) {
        return file + u'#' + QString::number(row);
    };
    for (qsizetype i = 0; i < ctx_.CdsLog.rowCount(); ++i)
        logged << record(ctx_.CdsLog.text(i, QStringLiteral("ARQUIVO")),
                         ctx_.CdsLog.value(i, QStringLiteral("LINHA")).toInt());
    for (const validate::Problem& p : problems) {
        const QString listed = validate::layoutOfFile(p.file)->listedName;
        // Problems without a row (row 0) are always logged; a problem on a row the generator
        // already logged is skipped.
        if (p.row > 0 && logged.contains(record(listed, p.row))) continue;
        ctx_.Log(listed, describedForLog(p), p.fix, p.row);
        // Every list entry with that name, case ignored, is marked; rows already marked are not
        // updated again.
        for (int i = 0; i < ctx_.files.size(); ++i) {
            FileRow& row = ctx_.files[i];
            if (row.status == FileRow::Status::WithErrors ||
                row.name.compare(listed, Qt::CaseInsensitive) != 0)
                continue;
            row.status = FileRow::Status::WithErrors;
            port_.fileUpdated(i, row);
        }
    }
}

void Run::complete() {
    if (ctx_.stopped()) return;
    checkWrittenFiles();
    // The log is saved before the analysis and the lock, and a dry run saves none; a save failure
    // throws to execute's handler.
    if (!req_.check) saveLog();
    port_.runFinished();
    started_ = false;

    // The files may come from earlier runs of other groups.
    if (req_.postRunAnalysis && analysisFilesPresent(ctx_.programFolder)) {
        const QStringList problems = req_.postRunAnalysis(ctx_);
        if (!problems.isEmpty()) {
            port_.showAnalysis(QStringLiteral("TCE/RO"), problems);
            result_.analysis = problems;
            result_.outcome = Outcome::Analysis;
            return;
        }
    }
    if (ctx_.Error2) {
        result_.message = QStringLiteral("Existem Arquivos Gerados com Erro!");
        port_.message(QStringLiteral("ERRO"), result_.message, UserPort::Icon::Error);
        result_.outcome = Outcome::WithErrors;
        return;
    }
    if (req_.check) {
        result_.message = QStringLiteral("Nenhum problema encontrado. Nada foi gravado.");
        port_.message(QStringLiteral("OK"), result_.message, UserPort::Icon::Information);
        result_.outcome = Outcome::Success;
        return;
    }
    // The last stop check: past it the run is complete and the lock is set.
    if (ctx_.stopped()) return;
    if (req_.keepRun) req_.keepRun(ctx_, req_);
    // The lock is written in its own committed transaction; if it throws, execute reports Failed
    // after the files are already written.
    result_.lockDate = AtualizaTravaDiaria(dm_, ctx_.mes.toInt());
    result_.message =
        QStringLiteral("Arquivos Gerados com Sucesso!\rContabilidade travada até o dia ") +
        result_.lockDate + QStringLiteral("!!!");
    port_.message(QStringLiteral("OK"), result_.message, UserPort::Icon::Information);
    result_.outcome = Outcome::Success;
}

ExportResult Run::execute() {
    ctx_.para = false;
    ctx_.Error2 = false;
    ctx_.outputFolder = req_.outputFolder;
    ctx_.programFolder = dm_.config().programFolder;
    if (req_.check) {
        if (req_.checkFolder.isEmpty()) {
            scratch_.emplace();
            if (!scratch_->isValid()) throw Error(QStringLiteral("Pasta temporária indisponível"));
        }
        // A dry run writes to checkFolder when one is given, else to the scratch folder with a
        // trailing slash; both folders point there so the post-run analysis reads this run's own
        // files.
        ctx_.outputFolder = req_.checkFolder.isEmpty() ? scratch_->path() + u'/' : req_.checkFolder;
        ctx_.programFolder = ctx_.outputFolder;
    }
    port_.fileListCleared();

    // checksBeforeRun runs outside the try, so an exception thrown there leaves gerar instead of
    // becoming Failed.
    if (!checksBeforeRun()) return finish();
    try {
        if (!hostDataChecks()) return finish();

        port_.runStarted();
        started_ = true;
        ctx_.CdsLog.clear();
        ctx_.overallDone = 0;
        ctx_.overallTotal = 0;
        // The total adds the steps of each selected group among the four.
        for (int g = 0; g < 4; ++g)
            if (req_.groups[size_t(g)]) ctx_.overallTotal += groupSteps(g);
        port_.fileProgress(0, 0);
        port_.overallProgress(0, ctx_.overallTotal);

        // previsaoReceita has no result to test here; restosClassificados can refuse after
        // runStarted, so runFinished is sent before returning.
        if (req_.groups[3]) runchecks::previsaoReceita(ctx_);
        if (req_.groups[0] && !runchecks::restosClassificados(ctx_)) {
            port_.runFinished();
            result_.outcome = Outcome::Refused;
            return finish();
        }
        if (!req_.check && !holdOutputFolder()) {
            port_.runFinished();
            return finish();
        }
        generate();
        if (!ctx_.para) complete();
        // A stop set during generate or complete ends the run as Stopped, sending runFinished only
        // if it is still owed.
        if (ctx_.para) {
            if (started_) port_.runFinished();
            result_.outcome = Outcome::Stopped;
            return finish();
        }
        return finish();
    } catch (const std::exception& e) {
        // sigap::Error brings its own message; any other std::exception gives its what() text in
        // the local 8-bit encoding.
        const auto* err = dynamic_cast<const Error*>(&e);
        failed(err ? err->message() : QString::fromLocal8Bit(e.what()));
        return finish();
    }
}

void Run::failed(const QString& text) {
    // Where it happened: the file being filled and its source row.
    const bool inFile = ctx_.ilst >= 0 && ctx_.files[ctx_.ilst].status == FileRow::Status::Filling;
    const qint64 linha = inFile ? ctx_.currentRow() : 0;
    QString where;
    if (inFile)
        where = linha > 0 ? QStringLiteral("\rArquivo %1, linha %2").arg(ctx_.arquivo).arg(linha)
                          : QStringLiteral("\rArquivo %1").arg(ctx_.arquivo);
    result_.message = QStringLiteral("Erro na Geração dos Arquivos!\r") + text + where;

    // Acts as "Cancela&r", but the problems found so far are kept: the log
    // says what stopped the run and where.
    const bool stoppedByUser = ctx_.para;
    // The failure is logged only for a started real run that the user did not stop and whose log
    // can still be written; a save failure here is appended to the message instead of thrown.
    if (started_ && !stoppedByUser && !req_.check && !logUnwritable_) {
        ctx_.Log(inFile ? ctx_.arquivo : QString(), QStringLiteral("GERAÇÃO INTERROMPIDA: ") + text,
                 QStringLiteral("CORRIJA O REGISTRO INDICADO NO MÓDULO DE ORIGEM E GERE OS "
                                "ARQUIVOS NOVAMENTE"),
                 linha);
        try {
            saveLog();
        } catch (const Error& e) {
            result_.message += u'\r' + e.message();
        }
    }
    port_.message(QStringLiteral("Erro"), result_.message, UserPort::Icon::Error);
    // After a user stop the flags are already set; otherwise the run is marked stopped and failed,
    // and closeOpenRow is called.
    if (!stoppedByUser) {
        ctx_.para = true;
        ctx_.Error = true;
        ctx_.closeOpenRow();
    }
    if (started_) port_.runFinished();
    result_.outcome = Outcome::Failed;
}

void Run::saveLog() {
    try {
        datapacket::save(ctx_.CdsLog, outputPath(dm_.paths().retornaCaminho(QStringLiteral("D")),
                                                 QStringLiteral("ERROLOG.XML")));
    } catch (const Error&) {
        logUnwritable_ = true; // no second try after the failure
        throw;
    }
}

} // namespace

// Accepts one or two ASCII digits only: "0", "07" and "99" pass; "", " 7" and "100" fail.
bool revenueCodeValid(const QString& text) {
    return !text.isEmpty() && text.size() <= 2 &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

ExportResult gerar(TDM& dm, ExportPort& port, const ExportRequest& request) {
    return Run(dm, port, request).execute();
}

} // namespace sigap
