// The sirca.ini reader: any file is read or refused with sigap::Error, written
// back byte for byte when unchanged, and a value set reads back; the checks
// and the path codes on top of it never crash.
#include "Fuzz.h"
#include "data/Error.h"
#include "data/HostConfig.h"
#include "data/IniFile.h"
#include "data/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace sigap::fuzz {
namespace {

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fail("the test file could not be written");
}

// Bytes that a UTF-8 file (one starting with a byte-order mark) holds whole.
bool keptWhole(const QByteArray& bytes) {
    if (!bytes.startsWith("\xEF\xBB\xBF")) return true;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes.mid(3));
    return !utf8.hasError() && text.toUtf8() == bytes.mid(3);
}

void run(const QByteArray& input) {
    // Saving syncs the file to disk: in memory when the system has a place for it.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/sigap-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/sigap-fuzz-XXXXXX"));
    static const QString path = dir.filePath(QStringLiteral("sirca.ini"));
    static const QString copy = dir.filePath(QStringLiteral("copia.ini"));
    write(path, input);

    IniFile ini = IniFile::load(path);
    ini.save(copy);
    if (keptWhole(input) && read(copy) != input) fail("an unchanged ini is not written back whole");

    ini.setValue(QStringLiteral("VORDANE"), QStringLiteral("ORGAO"), QStringLiteral("07"));
    ini.save(copy);
    if (IniFile::load(copy).value(QStringLiteral("VORDANE"), QStringLiteral("ORGAO")) !=
        QStringLiteral("07"))
        fail("a value set does not read back");

    // Refused or passed, never a crash; then the codes that create nothing.
    try {
        checkHostConfig(path);
        checkLocalDatabaseFolder(path);
    } catch (const Error&) {
    }
    const HostConfig c = HostConfig::read(path);
    if (!c.caminhoBaseDados.isEmpty() && !c.caminhoBaseDados.endsWith(u'/') &&
        !c.caminhoBaseDados.endsWith(u'\\'))
        fail("a database folder without its final separator");
    const PathResolver paths(path);
    for (const char* code :
         {"D", "B", "BA", "BA2", "DA", "B3A", "TD", "TB", "BK", "BKA", "EXE", "AP"}) {
        try {
            paths.retornaCaminho(QString::fromLatin1(code));
        } catch (const Error&) {
        }
    }
}

} // namespace

const Target& target() {
    static const Target t{
        "fuzz_ini",
        run,
        {"[SIRCA]\r\nAno=2024\r\nServidor=\r\nCaminho_Base_Dados=/srv/sirca/\r\n"
         "Diretorio_Servidor=/srv/sirca/\r\n\r\n[VORDANE]\r\nORGAO=1\r\nUNIDADE=2\r\n",
         "; host file\n[sirca]\nano = 2011 \nServidor=SRV01\nSO_Servidor=LINUX\n"
         "Caminho_Base_Dados=E:\\Sirca_8\\BASES\nCaminho_Base_Dados_TABDEF=\"/tab/"
         "\"\nDLL=gds32.dll",
         "\xEF\xBB\xBF[SIRCA]\r\nAno=2024\r\nCidade=S\xc3\xa3o Jo\xc3\xa3o\r\n",
         "Orphan=1\r[ Outra ]\rKey = v = w\r[SIRCA]\rAno=dois mil\r"},
        {"[SIRCA]", "[VORDANE]", "\r\n", "\n", "\r", "=",
         "Ano=", "Servidor=", "Caminho_Base_Dados=", "Diretorio_Servidor=", "SO_Servidor=LINUX",
         "SIRCA_8", "C:\\", "/srv/", "\"", ";", "#", "ORGAO=", "\xEF\xBB\xBF"},
    };
    return t;
}

} // namespace sigap::fuzz
