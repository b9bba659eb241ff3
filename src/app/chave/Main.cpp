// sigap-chave: the representative's tool for the accounting lock. Signs the
// release ID a client's "Trava SIGAP" shows with the representative's private
// key, makes that key pair and the master key's hash, and still gives the old
// form's key to installations that have not moved yet.
#include "Console.h"
#include "data/Crypto.h"
#include "data/Error.h"
#include "data/HostConfig.h"
#include "data/SafeFile.h"
#include "data/Utf8Console.h"
#include "maintenance/LockRelease.h"
#include "maintenance/MasterKey.h"
#include "maintenance/ReleaseKey.h"
#include "maintenance/ReleaseRequest.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

namespace {

namespace chave = sigap::params::chave;

// Printed after every usage error and, on its own, by --help.
constexpr const char* kUsage =
    "uso:\n"
    "  sigap-chave --chave-privada ARQUIVO ID\n"
    "      mostra a chave de liberação da Trava SIGAP do ID que o cliente informa,\n"
    "      assinada com a chave privada do ARQUIVO; o que o ID pede vai para stderr.\n"
    "  sigap-chave --gerar-par PASTA\n"
    "      cria o par de chaves: PASTA/chave-privada.pem (guarde-a só com você) e\n"
    "      PASTA/chave-publica.txt; mostra a linha ChavePublica da seção [SIGAP_TRAVA]\n"
    "      para o sirca.ini dos clientes.\n"
    "  sigap-chave --hash-mestra\n"
    "      lê a chave mestra da entrada (sem eco) e mostra a linha ChaveMestraHash\n"
    "      para a seção [SIGAP_TRAVA] do sirca.ini.\n"
    "  sigap-chave [--ini ARQUIVO] [--data dd/mm/aaaa] ID\n"
    "      forma antiga: a chave do ID (0 a 999998) no dia (hoje sem --data), com o\n"
    "      segredo SegredoLiberacao do sirca.ini (sem --ini, o sirca.ini ao lado do\n"
    "      programa).\n";

const QString kPrivada = QStringLiteral("chave-privada.pem");
const QString kPublica = QStringLiteral("chave-publica.txt");
// 64 KiB; a larger file is refused before its contents are read.
constexpr qint64 kMaiorArquivoDeChave = 64 * 1024;

// Console output is UTF-8 on every system.
QByteArray utf8(const QString& s) {
    return s.toUtf8();
}

// Usage mistakes: the problem, then the whole usage text, exit status 2.
int usage(const char* problem) {
    std::fprintf(stderr, "sigap-chave: %s\n%s", problem, kUsage);
    return 2;
}

// Failures of files, configuration or signing: the problem alone, as UTF-8, exit status 3.
int failure(const QString& problem) {
    std::fprintf(stderr, "sigap-chave: %s\n", utf8(problem).constData());
    return 3;
}

QString nativo(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Only the key goes to stdout, so it can be piped or copied alone; the request's description and
// any date warning go to stderr.
int assina(const QString& arquivo, const QString& id) {
    const std::optional<chave::Pedido> pedido = chave::Pedido::doId(id);
    // An ID that Pedido::doId cannot parse is a usage mistake, not a failure.
    if (!pedido)
        return usage("ID inválido: confira os caracteres (um ID só de algarismos é da forma "
                     "antiga: use --ini)");
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("não foi possível ler a chave privada %1: %2")
                           .arg(nativo(arquivo), f.errorString()));
    if (f.size() > kMaiorArquivoDeChave)
        return failure(QStringLiteral("%1 não é uma chave privada").arg(nativo(arquivo)));
    const QByteArray pem = f.readAll();
    f.close();
    const QString key = chave::assina(pem, *pedido);
    std::fprintf(stderr, "%s\n", utf8(pedido->descricao()).constData());
    // A request made on another day still gets a key, with a warning that the key only works on
    // that day.
    if (pedido->dia != QDate::currentDate())
        std::fprintf(stderr, "Atenção: o pedido é do dia %s; a chave só vale nesse dia.\n",
                     utf8(pedido->dia.toString(QStringLiteral("dd/MM/yyyy"))).constData());
    std::printf("%s\n", utf8(key).constData());
    return 0;
}

// Refuses before creating anything if either output file already exists, so an existing pair is
// never overwritten.
int geraPar(const QString& pasta) {
    const QString privada = QDir(pasta).filePath(kPrivada);
    const QString publica = QDir(pasta).filePath(kPublica);
    // A key pair already handed out must never be lost to a second run.
    for (const QString& f : {privada, publica})
        if (QFileInfo::exists(f))
            return failure(QStringLiteral("%1 já existe: escolha outra pasta").arg(nativo(f)));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(pasta))
        return failure(QStringLiteral("não foi possível criar a pasta %1").arg(nativo(pasta)));
    const sigap::crypto::KeyPair par = sigap::crypto::generateKeyPair();
    const QString linha =
        QStringLiteral("ChavePublica=") + chave::textoDaChavePublica(par.publicKey);
    // The private key file is readable and writable by its owner only.
    sigap::saveWhole(privada, par.privatePem, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The public file is a small ini section with CRLF line ends,
    // "[section]\r\nChavePublica=...\r\n", encoded as Latin-1.
    sigap::saveWhole(publica, (QStringLiteral("[%1]\r\n").arg(QLatin1String(chave::kSection)) +
                               linha + QStringLiteral("\r\n"))
                                  .toLatin1());
    std::fprintf(stderr,
                 "Chave privada gravada em %s: guarde-a só com você (quem a tiver libera a "
                 "trava de qualquer cliente desta chave pública).\n"
                 "Para o sirca.ini de cada cliente, seção [%s]:\n",
                 utf8(nativo(privada)).constData(), chave::kSection);
    // Only the ChavePublica line goes to stdout; the instructions go to stderr.
    std::printf("%s\n", utf8(linha).constData());
    return 0;
}

// Prints the ChaveMestraHash line for the master key read from input.
int hashMestra() {
    const std::optional<QString> k = sigap::chave::readSecretLine("Chave mestra: ");
    if (!k) return usage("informe a chave mestra na entrada");
    // Only a terminal is asked to repeat the key; piped input is read once.
    if (sigap::chave::inputIsTerminal()) {
        const std::optional<QString> again =
            sigap::chave::readSecretLine("Repita a chave mestra: ");
        // Both entries are compared after normalizaMestra, so typings that normalize alike match.
        if (!again || chave::normalizaMestra(*again) != chave::normalizaMestra(*k))
            return usage("as duas chaves digitadas não conferem");
    }
    // The minimum length applies to the normalized key, not to what was typed.
    if (chave::normalizaMestra(*k).size() < chave::kTamanhoMinimoMestra)
        return usage(utf8(QStringLiteral("a chave mestra deve ter ao menos %1 caracteres")
                              .arg(chave::kTamanhoMinimoMestra))
                         .constData());
    std::fprintf(stderr, "Para o sirca.ini de cada cliente, seção [%s] (apague ChaveMestra):\n",
                 chave::kSection);
    std::printf("ChaveMestraHash=%s\n", utf8(chave::hashMestra(*k)).constData());
    return 0;
}

// Old form: a key derived from the ini's secret, the numeric ID and the day.
int formaAntiga(const QString& ini, QDate dia, const QString& id) {
    bool ok = false;
    const int n = id.toInt(&ok);
    // toInt fails on an empty or non-numeric ID, so running with no task and no ID ends here.
    if (!ok || n < 0 || n > chave::kMaiorId)
        return usage("informe o ID (0 a 999998, ou o ID da forma nova com --chave-privada)");
    if (!QFileInfo(ini).isFile())
        return failure(
            QStringLiteral("arquivo de configuração não encontrado: %1").arg(nativo(ini)));
    const chave::Settings settings = chave::Settings::load(ini);
    // When the ini has ChavePublica, this form is refused.
    if (settings.assinaturas())
        return failure(QStringLiteral("o %1 tem ChavePublica: a instalação aceita só chaves "
                                      "assinadas (--chave-privada)")
                           .arg(nativo(ini)));
    const QString key = chave::chaveDoDia(settings.segredo, n, dia);
    // An empty key is taken to mean the ini has no release secret.
    if (key.isEmpty())
        return failure(QStringLiteral("o sirca.ini não tem o segredo de liberação "
                                      "(SegredoLiberacao na seção [SIGAP_TRAVA])"));
    std::fprintf(stderr, "Forma antiga da chave: passe o cliente para a forma nova "
                         "(sigap-chave --gerar-par; ChavePublica no sirca.ini dele).\n");
    std::printf("%s\n", utf8(key).constData());
    return 0;
}

} // namespace

// Parses all arguments first, then runs exactly one task; any sigap::Error from a task becomes
// exit status 3.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    sigap::useUtf8Console();
    const QStringList args = app.arguments().mid(1);
    QString ini = sigap::defaultIniPath();
    QString privada, par, id;
    bool mestra = false, antiga = false;
    QDate dia = QDate::currentDate();
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // --help returns at once, but only if no earlier argument has already failed.
        if (a == QLatin1String("--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == QLatin1String("--hash-mestra")) {
            mestra = true;
        } else if (a == QLatin1String("--ini") || a == QLatin1String("--data") ||
                   a == QLatin1String("--chave-privada") || a == QLatin1String("--gerar-par")) {
            // A value option takes the next word whatever it is, so "--ini --data" uses "--data"
            // as the ini path.
            if (i + 1 >= args.size()) return usage("opção sem valor");
            const QString v = args[++i];
            if (a == QLatin1String("--ini")) {
                // --ini and --data are made absolute and validated here, and they mark the run as
                // the old form.
                ini = QFileInfo(v).absoluteFilePath();
                antiga = true;
            } else if (a == QLatin1String("--data")) {
                dia = QDate::fromString(v, QStringLiteral("dd/MM/yyyy"));
                if (!dia.isValid()) return usage("data inválida (dd/mm/aaaa)");
                antiga = true;
            } else if (a == QLatin1String("--chave-privada")) {
                privada = v;
            } else {
                par = v;
            }
        } else if (id.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            id = a;
        } else {
            return usage("argumento inesperado");
        }
    }
    // One task a run.
    const int tarefas = int(!privada.isEmpty()) + int(!par.isEmpty()) + int(mestra);
    if (tarefas > 1 || (tarefas == 1 && antiga)) return usage("opções que não combinam");
    try {
        // --hash-mestra and --gerar-par take no ID, while --chave-privada needs one.
        if (mestra) return id.isEmpty() ? hashMestra() : usage("argumento inesperado");
        if (!par.isEmpty()) return id.isEmpty() ? geraPar(par) : usage("argumento inesperado");
        if (!privada.isEmpty()) return id.isEmpty() ? usage("informe o ID") : assina(privada, id);
        // With no task given, the old form runs with the default or given ini and day.
        return formaAntiga(ini, dia, id);
    } catch (const sigap::Error& e) {
        return failure(e.message());
    }
}
