// sigap-chave: the representative's tool. Prints the release key of the
// accounting lock for the ID the client's "Trava SIGAP" dialog shows, for
// today or a given day, from the secret shared with that client.
#include "data/Error.h"
#include "data/HostConfig.h"
#include "data/Utf8Console.h"
#include "params/ReleaseKey.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

namespace {

constexpr const char* kUsage =
    "uso: sigap-chave [--ini ARQUIVO] [--data dd/mm/aaaa] ID\n"
    "  mostra a chave de liberação da Trava SIGAP do ID (0 a 999998) no dia (hoje sem\n"
    "  --data), com o segredo SegredoLiberacao da seção [SIGAP_TRAVA] do sirca.ini\n"
    "  (sem --ini, o sirca.ini ao lado do programa).\n";

int usage(const char* problem) {
    std::fprintf(stderr, "sigap-chave: %s\n%s", problem, kUsage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    sigap::useUtf8Console();
    QStringList args = app.arguments().mid(1);
    QString ini = sigap::defaultIniPath();
    QDate dia = QDate::currentDate();
    QString id;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == QLatin1String("--ini") || a == QLatin1String("--data")) {
            if (i + 1 >= args.size()) return usage("opção sem valor");
            const QString v = args[++i];
            if (a == QLatin1String("--ini")) {
                ini = QFileInfo(v).absoluteFilePath();
            } else {
                dia = QDate::fromString(v, QStringLiteral("dd/MM/yyyy"));
                if (!dia.isValid()) return usage("data inválida (dd/mm/aaaa)");
            }
        } else if (id.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            id = a;
        } else {
            return usage("argumento inesperado");
        }
    }
    bool ok = false;
    const int n = id.toInt(&ok);
    if (!ok || n < 0 || n > sigap::params::chave::kMaiorId)
        return usage("informe o ID (0 a 999998)");
    if (!QFileInfo(ini).isFile()) {
        std::fprintf(stderr, "sigap-chave: arquivo de configuração não encontrado: %s\n",
                     QDir::toNativeSeparators(ini).toUtf8().constData());
        return 3;
    }
    QString chave;
    try {
        chave = sigap::params::chave::chaveDoDia(sigap::params::chave::Settings::load(ini).segredo,
                                                 n, dia);
    } catch (const sigap::Error& e) {
        std::fprintf(stderr, "sigap-chave: %s\n", e.message().toUtf8().constData());
        return 3;
    }
    if (chave.isEmpty()) {
        std::fprintf(stderr, "sigap-chave: o sirca.ini não tem o segredo de liberação "
                             "(SegredoLiberacao na seção [SIGAP_TRAVA])\n");
        return 3;
    }
    std::printf("%s\n", chave.toUtf8().constData());
    return 0;
}
