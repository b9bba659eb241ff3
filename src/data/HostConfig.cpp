#include "data/HostConfig.h"

#include "data/Error.h"
#include "data/IniFile.h"
#include "data/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace sigap {

HostConfig HostConfig::read(const QString& iniPath) {
    const IniFile ini = IniFile::load(iniPath);
    const QString s = QStringLiteral("SIRCA");
    const auto orDefault = [](const QString& v, const QString& def) {
        return v.trimmed().isEmpty() ? def : v;
    };

    HostConfig c;
    c.ano = ini.value(s, QStringLiteral("Ano"));
    c.servidor = ini.value(s, QStringLiteral("Servidor"));
    c.servidorTabdef = ini.value(s, QStringLiteral("ServidorTABDEF"), c.servidor);
    c.soServidor = ini.value(s, QStringLiteral("SO_Servidor"), QStringLiteral("WINDOWS"));
    c.caminhoBaseDados = ini.value(s, QStringLiteral("Caminho_Base_Dados"));
    c.diretorioServidor = ini.value(s, QStringLiteral("Diretorio_Servidor"));
    c.caminhoBaseDadosTabdef =
        ini.value(s, QStringLiteral("Caminho_Base_Dados_TABDEF"), sircaRoot(c.caminhoBaseDados));
    c.dll = orDefault(ini.value(s, QStringLiteral("DLL")), QStringLiteral("fbclient.dll"));
    // The login used to be fixed in the program; a blank entry keeps that login.
    c.usuario = orDefault(ini.value(s, QStringLiteral("Usuario")), QStringLiteral("OBSIRCA8"));
    c.senha = orDefault(ini.value(s, QStringLiteral("Senha")), QStringLiteral("qdnx"));

    c.programFolder = QFileInfo(iniPath).absolutePath();
    if (!c.programFolder.endsWith(u'/')) c.programFolder += u'/';
    return c;
}

QString HostConfig::diretorioServidorOrDefault() const {
    return diretorioServidor.isEmpty() ? QStringLiteral("C:\\SIRCA_8\\") : diretorioServidor;
}

QString HostConfig::serverSeparator() const {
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
    const int n = text.toInt(&ok, 10);
    if (!ok) throw Error(u'\'' + text + QStringLiteral("' não é um valor inteiro válido"));
    return n;
}

} // namespace sigap
