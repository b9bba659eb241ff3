/*
 * Reads the [SIRCA] section of the host's ini file into a HostConfig, filling defaults and making
 * every folder path end in a separator, and checks that file before the program relies on it.
 * read() loads the file through IniFile and derives each field in order, since later fields depend
 * on earlier ones. checkHostConfig and checkLocalDatabaseFolder read the file again and throw
 * sigap::Error with a message for the user. toInteger gives one conversion and one error text to
 * every caller.
 */
#include "data/HostConfig.h"

#include "data/Error.h"
#include "data/IniFile.h"
#include "data/PathForms.h"
#include "data/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace sigap {
namespace {

const QString kSection = QStringLiteral("SIRCA");

// Paths below a folder are composed by appending to it: one written without
// its final separator gets one, in the style it is written in.
QString withFinalSeparator(const QString& folder, const QString& separator) {
    // An empty folder stays empty rather than becoming a bare separator; "C:\Bases" with "\" gives
    // "C:\Bases\", while "/srv/db/" is returned unchanged.
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\')) return folder;
    return folder + separator;
}

// Exactly four ASCII digits: "99" and "20a4" are refused.
bool isYear(const QString& text) {
    return text.size() == 4 &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

HostConfig HostConfig::read(const QString& iniPath) {
    const IniFile ini = IniFile::load(iniPath);
    const QString& s = kSection;
    // Whitespace-only entries count as blank, but a real value is returned untrimmed.
    const auto orDefault = [](const QString& v, const QString& def) {
        return v.trimmed().isEmpty() ? def : v;
    };

    HostConfig c;
    c.ano = ini.value(s, QStringLiteral("Ano"));
    c.servidor = ini.value(s, QStringLiteral("Servidor"));
    // Falls back on Servidor as already read, so that field must be read first.
    c.servidorTabdef = ini.value(s, QStringLiteral("ServidorTABDEF"), c.servidor);
    c.soServidor = ini.value(s, QStringLiteral("SO_Servidor"), QStringLiteral("WINDOWS"));
    c.caminhoBaseDados = ini.value(s, QStringLiteral("Caminho_Base_Dados"));
    // With a server, the path is as the server sees it, so SO_Servidor chooses the separator
    // ("LINUX" gives "/", anything else "\"). Without a server, the path's own style decides.
    // soServidor must be read before this line.
    c.caminhoBaseDados = withFinalSeparator(
        c.caminhoBaseDados,
        c.servidor.isEmpty() ? localSeparator(c.caminhoBaseDados) : c.serverSeparator());
    c.diretorioServidor = ini.value(s, QStringLiteral("Diretorio_Servidor"));
    c.diretorioServidor =
        withFinalSeparator(c.diretorioServidor, localSeparator(c.diretorioServidor));
    // The default applies only when the key is absent; a key present but blank gives an empty
    // value. It is derived from the path already ending in a separator, so it must follow that
    // step.
    c.caminhoBaseDadosTabdef =
        ini.value(s, QStringLiteral("Caminho_Base_Dados_TABDEF"), sircaRoot(c.caminhoBaseDados));
    c.dll = orDefault(ini.value(s, QStringLiteral("DLL")), QStringLiteral("fbclient.dll"));
    // The login used to be fixed in the program; a blank entry keeps that login.
    c.usuario = orDefault(ini.value(s, QStringLiteral("Usuario")), QStringLiteral("OBSIRCA8"));
    c.senha = orDefault(ini.value(s, QStringLiteral("Senha")), QStringLiteral("qdnx"));

    // Qt returns this path with "/" separators whatever the platform.
    c.programFolder = QFileInfo(iniPath).absolutePath();
    if (!c.programFolder.endsWith(u'/')) c.programFolder += u'/';
    return c;
}

void checkHostConfig(const QString& iniPath) {
    // Native separators are used only for messages; the checks use the path as given.
    const QString file = QDir::toNativeSeparators(iniPath);
    if (!QFileInfo(iniPath).isFile())
        throw Error(QStringLiteral("Arquivo de configuração não encontrado: %1").arg(file));
    // Always throws; "\r" puts the reason on its own line below the file name.
    const auto refuse = [&](const QString& why) {
        throw Error(QStringLiteral("Arquivo de configuração inválido: %1\r%2").arg(file, why));
    };
    // Checked before read(), which on a missing section would return defaults and blank values,
    // not this message.
    if (!IniFile::load(iniPath).hasSection(kSection))
        refuse(QStringLiteral("Falta a seção [SIRCA] com Ano e Caminho_Base_Dados. Use o "
                              "sirca.ini da instalação do SIRCA."));
    const HostConfig c = HostConfig::read(iniPath);
    if (c.caminhoBaseDados.trimmed().isEmpty())
        refuse(QStringLiteral("Caminho_Base_Dados está vazio: informe na seção [SIRCA] a pasta "
                              "das bases de dados."));
    if (!isYear(c.ano.trimmed()))
        refuse(QStringLiteral("Ano deve ser o exercício com quatro dígitos, na seção [SIRCA] "
                              "(lido: \"%1\").")
                   .arg(c.ano));
}

void checkLocalDatabaseFolder(const QString& iniPath) {
    const HostConfig c = HostConfig::read(iniPath);
    // With a server, the path belongs to the server's system, so it is not checked here.
    if (!c.servidor.isEmpty() || isFolderOfThisSystem(c.caminhoBaseDados)) return;
    throw Error(QStringLiteral("Arquivo de configuração inválido: %1\rCaminho_Base_Dados (%2) não "
                               "é uma pasta deste computador: sem Servidor, as bases são arquivos "
                               "locais. Informe a pasta completa das bases neste sistema ou o "
                               "servidor em Servidor.")
                    .arg(QDir::toNativeSeparators(iniPath), c.caminhoBaseDados));
}

QString HostConfig::diretorioServidorOrDefault() const {
    return diretorioServidor.isEmpty() ? QStringLiteral("C:\\SIRCA_8\\") : diretorioServidor;
}

QString HostConfig::serverSeparator() const {
    // Case-sensitive match: "linux" gives a backslash.
    return soServidor == u"LINUX" ? QStringLiteral("/") : QStringLiteral("\\");
}

int HostConfig::year() const {
    return toInteger(ano);
}

QString defaultIniPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/sirca.ini");
}

int toInteger(const QString& text) {
    bool ok = false;
    // Base 10 is fixed, so "010" reads as 10 and "0x10" is refused.
    const int n = text.toInt(&ok, 10);
    if (!ok) throw Error(u'\'' + text + QStringLiteral("' não é um valor inteiro válido"));
    return n;
}

} // namespace sigap
