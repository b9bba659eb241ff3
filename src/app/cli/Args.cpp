/*
 * Supports the command line's subcommands: argument parsing, database connection, console output
 * and the usage text. Args splits the words after the subcommand into positional words, flags and
 * option values in a single pass, throwing UsageError for an unknown option or a value option with
 * no value; the run functions then query it by name. connectedDataModule validates the ini, builds
 * the data module, checks the database client and connects, turning each failure into an Error.
 * printLine and printError write UTF-8 lines to stdout and stderr.
 */
#include "Cli.h"

#include "StopSignals.h"
#include "data/DataModule.h"
#include "data/HostConfig.h"

#include <QFileInfo>
#include <cstdio>

namespace sigap::cli {

// Each word is classified in order. "--" itself and any word not starting with "--" are
// positional. A name listed in flags wins over the same name in valueOptions. Example: words A,
// --csv, --month, 3 with flags {csv} and valueOptions {month} give positional A, flag csv and
// month = "3".
Args::Args(const QStringList& words, const QStringList& valueOptions, const QStringList& flags) {
    for (int i = 0; i < words.size(); ++i) {
        const QString& w = words[i];
        if (!w.startsWith(QLatin1String("--")) || w == QLatin1String("--")) {
            positional_ << w;
            continue;
        }
        const QString name = w.mid(2);
        if (flags.contains(name)) {
            flags_ << name;
        } else if (valueOptions.contains(name)) {
            // A value option as the last word is a usage mistake.
            if (i + 1 >= words.size())
                throw UsageError{QStringLiteral("a opção %1 precisa de um valor").arg(w)};
            // insert replaces, so a repeated option keeps its last value: "--month 3 --month 4"
            // gives 4.
            options_.insert(name, words[++i]);
        } else {
            throw UsageError{QStringLiteral("opção desconhecida: %1").arg(w)};
        }
    }
}

// An absent option gives def; an option given with an empty value gives the empty string.
QString Args::option(const QString& name, const QString& def) const {
    return options_.value(name, def);
}

// An absent option returns def without any range check, so a caller can pass a def outside
// min..max to detect that the option is missing.
int Args::intOption(const QString& name, int def, int min, int max) const {
    if (!options_.contains(name)) return def;
    bool ok = false;
    const int v = options_.value(name).toInt(&ok);
    // A non-number, or a number outside min..max, throws UsageError naming the allowed range.
    if (!ok || v < min || v > max)
        throw UsageError{
            QStringLiteral("--%1 deve ser um número de %2 a %3").arg(name).arg(min).arg(max)};
    return v;
}

QString Args::iniPath() const {
    const QString given = option(QStringLiteral("ini"));
    // A relative --ini path is made absolute against the current directory.
    return given.isEmpty() ? defaultIniPath() : QFileInfo(given).absoluteFilePath();
}

// The steps run in a fixed order: validate the ini, then hold stop signals, build the module,
// check the client, and connect.
std::unique_ptr<TDM> connectedDataModule(const QString& iniPath) {
    checkHostConfig(iniPath);
    // Kept until the function returns, so it covers both building the module and connecting.
    const StopSignalsHeld held;
    auto dm = std::make_unique<TDM>(iniPath);
    QString detail;
    // clientAvailable fills detail, which is appended to the missing-client message.
    if (!dm->clientAvailable(&detail))
        throw Error(kMissingClientMessage + QStringLiteral(" ") + detail);
    try {
        dm->connectCurrent();
    } catch (const Error& e) {
        // Connection errors are rethrown with a fixed prefix before the original message.
        throw Error(QStringLiteral("Erro ao Conectar com a Base de Dados! %1").arg(e.message()));
    }
    return dm;
}

void printLine(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

// Each line break becomes a space, and simplified then collapses and trims whitespace: "a\r\nb\n"
// prints "sigap: a b".
void printError(const QString& text) {
    QString oneLine = text;
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    oneLine.replace(u'\r', u' ');
    oneLine.replace(u'\n', u' ');
    std::fprintf(stderr, "sigap: %s\n", oneLine.simplified().toUtf8().constData());
}

// The exit statuses listed at the end match the Exit enum in Cli.h.
QString usageText() {
    return QStringLiteral(
        "uso: sigap COMANDO [opções]\n"
        "\n"
        "  sigap demo PASTA [--year AAAA] [--scale N]\n"
        "             [--faults | --log-faults | --cross-faults | --balance-faults |\n"
        "              --restos-faults]\n"
        "      cria uma instalação de demonstração (sirca.ini e as bases do exercício\n"
        "      e do exercício anterior) e mostra o caminho do sirca.ini criado;\n"
        "      --faults semeia uma falha por parada da exportação e lista em stderr\n"
        "      o mês e os grupos em que cada uma aparece; --log-faults semeia, em vez\n"
        "      delas, um problema por entrada do log de cada arquivo (sem paradas);\n"
        "      --cross-faults, um reforço de empenho e uma liquidação de restos com\n"
        "      número repetido, que a verificação antes da geração recusa sempre;\n"
        "      --balance-faults, o que as verificações do balancete encontram, com o\n"
        "      período, o tipo e a entidade do balancete que mostra cada falha\n"
        "      --restos-faults, restos a pagar sem classificação do exercício anterior ou\n"
        "      com classificação inválida (janela Restos à Pagar, sigap restos)\n"
        "  sigap paths [--ini ARQUIVO] CODIGO...\n"
        "      mostra o caminho de cada código (RetornaCaminho), um por linha\n"
        "  sigap info [--ini ARQUIVO]\n"
        "      mostra a configuração e abre as bases do exercício e do exercício anterior\n"
        "  sigap export [--ini ARQUIVO] --entity EE --month MM [--consolidated] [--closed]\n"
        "               [--groups negocios,complementares,relacionamento,orcamento|all]\n"
        "               --orgao N --unidade N [--out PASTA] [--yes] [--check]\n"
        "               [--log-pdf ARQUIVO]\n"
        "      gera os arquivos XML do SIGAP da entidade e mês (sem --out, na pasta automática);\n"
        "      --yes responde Sim à pergunta de dezembro; --check verifica tudo sem gravar nada;\n"
        "      --log-pdf grava o relatório do log em PDF\n"
        "  sigap balancete [--ini ARQUIVO] --month N --type 0|1|2 [--entity E]\n"
        "                  [--show [--csv]] [--analyse] [--pdf ARQUIVO]\n"
        "      recalcula o balancete de verificação do período N (0 abertura, 1 a 12, 13\n"
        "      encerramento, 14 finalização): 0 isolado da entidade E, 1 conjunto, 2 consolidado;\n"
        "      mostra o número de linhas gravadas. Com --show, --analyse ou --pdf não recalcula:\n"
        "      --show mostra o balancete gravado como a janela (linhas e totais; --csv em CSV),\n"
        "      --analyse lista as inconsistências (saída 1 quando há alguma), --pdf grava o\n"
        "      balancete impresso; --month -1 mostra a abertura carregada do XML\n"
        "  sigap razao [--ini ARQUIVO] --account CONTA [--entity E] [--from dd/mm/aaaa]\n"
        "              [--to dd/mm/aaaa] [--csv | --pdf ARQUIVO]\n"
        "      razão da conta: saldo anterior, lançamentos com saldo, movimento do período\n"
        "  sigap xml ARQUIVO [--pivot COLUNA[,COLUNA]] [--csv SAIDA]\n"
        "      lê as linhas de um arquivo XML gerado: sem opções mostra o tipo, o número de\n"
        "      registros e as colunas (com a soma das de valores); --pivot agrupa por uma ou\n"
        "      duas colunas com a quantidade e as somas; --csv grava a tabela (ou o resumo)\n"
        "      em CSV separado por \";\" para planilhas\n"
        "  sigap validate [--ini ARQUIVO] PASTA [--year AAAA] [--grupos LISTA] [--csv]\n"
        "      valida os arquivos do SIGAP da pasta (bytes, layout, campos e referências entre\n"
        "      arquivos): um problema por linha (arquivo, registro, campo, problema, onde\n"
        "      corrigir) e o resumo por arquivo; --year é o exercício (sem ele, o Ano do\n"
        "      sirca.ini, quando houver); --csv escreve os problemas em CSV (\";\") e o resumo\n"
        "      em stderr; saída 0 sem problemas, 1 com problemas\n"
        "  sigap liquidacoes [--ini ARQUIVO] [--corrigir --yes]\n"
        "      lista os restos a pagar com numeração de liquidação duplicada e os novos\n"
        "      números propostos; --corrigir aplica a proposta como o \"Confirmar\" da janela\n"
        "      (--yes responde Sim às duas perguntas do backup)\n"
        "  sigap restos [--ini ARQUIVO] --relatorio [ARQUIVO] [--pdf ARQUIVO]\n"
        "      grava a lista de problemas dos restos a pagar (sem ARQUIVO, RPAUDESP.TXT na\n"
        "      pasta de dados) e mostra o caminho; --pdf grava também o relatório; saída 1\n"
        "      quando a lista tem problemas\n"
        "  sigap trava [--ini ARQUIVO] --mes MM --usuario NOME [--chave CHAVE] --yes\n"
        "      volta a trava da contabilidade para o mês MM (00 retira a trava em janeiro),\n"
        "      com as recusas da janela \"Trava SIGAP\"; antes da trava final pede a chave\n"
        "      de liberação do ID que mostra (--chave, dada pelo sigap-chave do\n"
        "      representante); saída 4 quando recusada, 3 sem chave configurada\n"
        "  sigap compare A B [--csv ARQUIVO]\n"
        "      compara duas versões dos arquivos de um mês (pasta ou arquivo do histórico):\n"
        "      registros incluídos, excluídos e alterados (campo, valor antigo e novo) pela\n"
        "      chave de cada arquivo e a mudança de cada total; --csv grava todas as\n"
        "      diferenças; saída 0 iguais, 1 diferentes, 2 entrada inutilizável\n"
        "  sigap revisar [--ini ARQUIVO] --entity EE [--ate MM]\n"
        "      gera de novo, sem gravar nada, cada mês já enviado até MM e o compara com a\n"
        "      última remessa guardada do mês; lista os meses alterados depois do envio com\n"
        "      os registros que diferem; saída 1 quando algum mudou\n"
        "\n"
        "Sem --ini vale o sirca.ini ao lado do programa.\n"
        "Saída: 0 sucesso, 1 arquivos gerados com erro, 2 uso incorreto, 3 erro de configuração\n"
        "ou de base de dados, 4 geração recusada por uma verificação, 5 interrompida.\n");
}

} // namespace sigap::cli
