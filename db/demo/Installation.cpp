#include "data/CouncillorFile.h"
#include "data/Crypto.h"
#include "data/Error.h"
#include "data/Firebird.h"
#include "data/IniFile.h"
#include "data/Paths.h"
#include "data/SafeFile.h"
#include "data/SqlScript.h"
#include "db/demo/BalanceFaults.h"
#include "db/demo/Councillors.h"
#include "db/demo/CrossFaults.h"
#include "db/demo/Demo.h"
#include "db/demo/Faults.h"
#include "db/demo/LogFaults.h"
#include "db/demo/Publications.h"
#include "db/demo/RestosFaults.h"
#include "db/demo/Writer.h"
#include "db/demo/Year.h"
#include "maintenance/LockRelease.h"
#include "maintenance/ReleaseRequest.h"
#include "registers/LrfPublications.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

// A demo installation: sirca.ini and the databases of the exercise and of the
// year before, where the program's path resolver will look for them.
namespace sigap::demo {
namespace {

// The previous year is a lighter one: half the movements, amounts before a
// year's inflation.
constexpr int kPreviousVolumePercent = 50;
constexpr int kPreviousMoneyPercent = 92;

// What this run created, removed again unless the run succeeds, so that a
// failure never leaves a half-made installation that the next run would refuse.
class Undo {
public:
    ~Undo() {
        if (done_) return;
        for (const QString& f : files_)
            QFile::remove(f);
        for (auto it = dirs_.crbegin(); it != dirs_.crend(); ++it)
            QDir().rmdir(*it); // only when empty: never anything this run did not make
    }
    void makePath(const QString& dir) {
        QStringList missing;
        for (QString d = QDir::cleanPath(dir); !QFileInfo::exists(d); d = QFileInfo(d).path())
            missing.prepend(d);
        if (!QDir().mkpath(dir))
            throw Error(QStringLiteral("Não é possível criar o diretório: ") + dir);
        dirs_ << missing;
    }
    void file(const QString& path) { files_ << path; }
    void keep() { done_ = true; }

private:
    QStringList dirs_, files_;
    bool done_ = false;
};

IniFile hostIni(const QString& base, int year, const QByteArray& publicKey = {}) {
    IniFile ini;
    const QString s = QStringLiteral("SIRCA");
    ini.setValue(s, QStringLiteral("Ano"), QString::number(year));
    // A base written the Unix way makes the resolver give this machine's paths.
    ini.setValue(s, QStringLiteral("Caminho_Base_Dados"), base);
    ini.setValue(s, QStringLiteral("Diretorio_Servidor"), base);
    ini.setValue(s, QStringLiteral("Servidor"), QString());
    // The sample's own representative, so that the release can be tried; a
    // real installation has its representative's public key.
    if (!publicKey.isEmpty())
        ini.setValue(QString::fromLatin1(params::chave::kSection), QStringLiteral("ChavePublica"),
                     params::chave::textoDaChavePublica(publicKey));
    return ini;
}

void fill(const QString& path, const Catalog& catalog, const QList<Creditor>& creditors,
          const Exercise& exercise, Progress& progress, Undo& undo) {
    db::ConnectionSettings settings;
    settings.database = path;
    db::Connection connection;
    undo.file(path);
    connection.create(settings);
    db::runScript(connection, hostSchema());
    Loader loader(&connection, &progress);
    writeExercise(loader, catalog, creditors, exercise);
    connection.close();
}

} // namespace

QString createInstallation(const Options& options, UserPort& port, QList<Fault>* faults) {
    if (options.dir.trimmed().isEmpty())
        throw Error(QStringLiteral("Informe a pasta da instalação de demonstração."));
    if (options.scale < 1)
        throw Error(
            QStringLiteral("A escala da demonstração deve ser um número inteiro a partir de 1."));
    if (int(options.faults) + int(options.logFaults) + int(options.crossFaults) +
            int(options.balanceFaults) + int(options.restosFaults) >
        1)
        throw Error(QStringLiteral("Escolha uma só entre --faults, --log-faults, --cross-faults, "
                                   "--balance-faults e --restos-faults: as falhas de uma "
                                   "esconderiam as das outras."));
    const int year = options.year == 0 ? kDefaultYear : options.year;
    if (year < 2001 || year > 2099)
        throw Error(QStringLiteral("Exercício inválido para a demonstração: %1.").arg(year));

    const QString root = QDir::cleanPath(QDir(options.dir).absolutePath());
    const QString base = root + u'/';
    const QString iniPath = base + QStringLiteral("sirca.ini");

    // The database names come from the resolver reading the ini to be written.
    QTemporaryDir staging;
    if (!staging.isValid())
        throw Error(QStringLiteral("Pasta temporária indisponível: ") + staging.errorString());
    const QString stagedIni = QDir(staging.path()).filePath(QStringLiteral("sirca.ini"));
    hostIni(base, year).save(stagedIni);
    const PathResolver paths(stagedIni);
    const QString current = paths.currentDatabase();
    const QString previous = paths.previousDatabase();
    const QString privateKey = base + QLatin1String(kPrivateKeyFile);
    for (const QString& existing : {iniPath, current, previous, privateKey})
        if (QFileInfo::exists(existing))
            throw Error(
                QStringLiteral("A pasta %1 já contém uma instalação do SIRCA (%2).\r"
                               "Escolha uma pasta vazia para a demonstração.")
                    .arg(QDir::toNativeSeparators(root), QDir::toNativeSeparators(existing)));

    Undo undo;
    undo.makePath(root);
    undo.makePath(QFileInfo(previous).path());
    undo.makePath(QFileInfo(current).path());

    const Catalog& catalog = demo::catalog();
    Random random(options.seed);
    const QList<Creditor> creditors = creditorRoster(catalog, random, options.scale);
    const Exercise before = buildExercise(
        catalog, creditors, options.seed,
        {year - 1, options.scale, kPreviousVolumePercent, kPreviousMoneyPercent}, nullptr);
    const Exercise exercise =
        buildExercise(catalog, creditors, options.seed, {year, options.scale, 100, 100}, &before);

    Progress progress(port);
    {
        Loader counter(nullptr, nullptr);
        writeExercise(counter, catalog, creditors, before);
        writeExercise(counter, catalog, creditors, exercise);
        progress.setTotal(counter.rows());
    }
    fill(previous, catalog, creditors, before, progress, undo);
    fill(current, catalog, creditors, exercise, progress, undo);
    for (const auto& [code, data] : {std::pair{"DA", &before}, std::pair{"D", &exercise}}) {
        const QString targets =
            paths.retornaCaminho(QLatin1String(code)) + QStringLiteral("LDOMETAS.XML");
        undo.file(targets);
        writeFiscalTargets(targets, *data);
        // The câmara's councillor subsidies, which only this program's own file holds.
        const QString vereadores = paths.retornaCaminho(QLatin1String(code)) + councillors::kFile;
        undo.file(vereadores);
        writeCouncillors(vereadores, catalog, data->year, options.seed);
        // The LRF window's register of the publications of the year.
        const QString publicacoes = paths.retornaCaminho(QLatin1String(code)) + params::kLrfFile;
        undo.file(publicacoes);
        writePublications(publicacoes, catalog, data->year);
    }
    // On top of the coherent year, so that the clean demo stays the same.
    if (options.faults) {
        const QList<Fault> seeded = seedFaults(current, exercise);
        if (faults) *faults = seeded;
    }
    if (options.crossFaults) {
        const QList<Fault> seeded = seedCrossFaults(current, exercise);
        if (faults) *faults = seeded;
    }
    if (options.balanceFaults) {
        const QList<Fault> seeded = seedBalanceFaults(current, exercise);
        if (faults) *faults = seeded;
    }
    if (options.restosFaults) {
        const QList<Fault> seeded = seedRestosFaults(current, exercise);
        if (faults) *faults = seeded;
    }
    if (options.logFaults) {
        const QList<Fault> seeded =
            seedLogFaults(current, exercise, paths.retornaCaminho(QStringLiteral("D")));
        if (faults) *faults = seeded;
    }

    const crypto::KeyPair representative = crypto::generateKeyPair();
    undo.makePath(QFileInfo(privateKey).path());
    undo.file(privateKey);
    saveWhole(privateKey, representative.privatePem,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Written last: a sirca.ini marks a finished installation.
    hostIni(base, year, representative.publicKey).save(iniPath);
    progress.finish();
    undo.keep();
    return iniPath;
}

} // namespace sigap::demo
