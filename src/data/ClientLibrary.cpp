/*
 * Finds the Firebird client library and loads it, returning its fb_get_master_interface entry and
 * the file it came from. On Windows, clientCandidates turns the ini's DLL key and the places from
 * systemClientPlaces (program folder, registered installation, PATH) into an ordered list of
 * files. loadClientLibrary then tries each until one both loads and exports the entry point, and
 * it collects a line for each failed path for its error message. On other systems clientLibraryKey
 * maps the key to a library name, which is handed straight to dlopen. Candidate paths follow
 * Windows rules on every system.
 */
#include "data/ClientLibrary.h"

#include "data/Firebird.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace sigap::db {
namespace {

// The name used when the ini key is blank.
const QString kDefaultClient = QStringLiteral("fbclient.dll");
constexpr char kEntryPoint[] = "fb_get_master_interface";

bool isSeparator(QChar c) {
    return c == u'\\' || c == u'/';
}

// "C:\..." or a UNC name ("\\server\share\...").
bool isAbsoluteWindowsPath(const QString& p) {
    // A drive path needs a letter, a colon and a separator, so "C:x" does not count as absolute;
    // two leading separators mark a UNC name.
    const bool drive = p.size() >= 3 && p[0].isLetter() && p[1] == u':' && isSeparator(p[2]);
    return drive || (p.size() >= 2 && isSeparator(p[0]) && isSeparator(p[1]));
}

QString inFolder(const QString& folder, const QString& name) {
    // An empty folder yields "", which the add lambda in clientCandidates drops, so a missing
    // installation adds no candidates.
    if (folder.isEmpty()) return {};
    return isSeparator(folder.back()) ? folder + name : folder + u'\\' + name;
}

QString fileNameOf(const QString& path) {
    // With no separator both searches return -1, so mid(0) keeps the whole text.
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(cut + 1);
}

} // namespace

QStringList clientCandidates(const QString& iniName, const ClientPlaces& places) {
    QStringList out;
    const auto add = [&](const QString& path) {
        // Duplicates are compared without letter case, and the first occurrence keeps its place in
        // the order.
        if (!path.isEmpty() && !out.contains(path, Qt::CaseInsensitive)) out << path;
    };
    const QString given = iniName.trimmed().isEmpty() ? kDefaultClient : iniName.trimmed();
    // With program folder "C:\App" and a blank key, the first candidate is "C:\App\fbclient.dll".
    add(isAbsoluteWindowsPath(given) ? given : inFolder(places.programFolder, given));

    // Only the file name of the key is retried in the other folders, so "D:\fb\client.dll" also
    // yields "client.dll" and "fbclient.dll" in every folder.
    QStringList names{fileNameOf(given)};
    if (!names.contains(kDefaultClient, Qt::CaseInsensitive)) names << kDefaultClient;
    QStringList folders{places.programFolder, places.installedFolder,
                        inFolder(places.installedFolder, QStringLiteral("bin"))};
    folders += places.pathFolders;
    for (const QString& folder : std::as_const(folders))
        for (const QString& name : std::as_const(names))
            add(inFolder(folder, name));
    return out;
}

#ifdef Q_OS_WIN

namespace {

// The folder of the default instance the Firebird installer registers.
QString registeredFirebirdFolder() {
    wchar_t buffer[1024];
    // RegGetValueW takes the buffer size in bytes, which sizeof gives for the wide array.
    DWORD size = sizeof buffer;
    const LSTATUS rc =
        RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Firebird Project\\Firebird Server\\Instances",
                     L"DefaultInstance", RRF_RT_REG_SZ, nullptr, buffer, &size);
    // A missing key or value gives "", so the installed folder adds no candidates.
    if (rc != ERROR_SUCCESS) return {};
    return QString::fromWCharArray(buffer).trimmed();
}

} // namespace

ClientPlaces systemClientPlaces() {
    ClientPlaces places;
    places.programFolder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    places.installedFolder = registeredFirebirdFolder();
    // PATH entries are split on ';' with their quotes removed, and blank entries are skipped.
    for (QString folder : qEnvironmentVariable("PATH").split(u';', Qt::SkipEmptyParts)) {
        folder.remove(u'"');
        if (!folder.trimmed().isEmpty()) places.pathFolders << folder.trimmed();
    }
    return places;
}

QString clientLibraryKey(const QString& iniName) {
    return iniName.trimmed().isEmpty() ? kDefaultClient : iniName.trimmed();
}

LoadedClientLibrary loadClientLibrary(const QString& iniName) {
    const QStringList candidates = clientCandidates(iniName, systemClientPlaces());
    QStringList looked;
    for (const QString& path : candidates) {
        // Each file that is not found is still listed, so the error shows every place searched.
        if (!QFileInfo(path).isFile()) {
            looked << QStringLiteral("  ") + path;
            continue;
        }
        // The client's own dependencies are looked for beside it.
        HMODULE module = LoadLibraryExW(reinterpret_cast<const wchar_t*>(path.utf16()), nullptr,
                                        LOAD_WITH_ALTERED_SEARCH_PATH);
        if (!module) {
            looked << QStringLiteral("  %1: %2").arg(path, qt_error_string(int(GetLastError())));
            continue;
        }
        // A DLL without the entry point is freed, and the search goes on to the next candidate.
        if (FARPROC entry = GetProcAddress(module, kEntryPoint))
            return {reinterpret_cast<void*>(entry), path};
        FreeLibrary(module);
        looked << QStringLiteral("  %1: não é um cliente do Firebird").arg(path);
    }
    throw ClientLoadError(
        QStringLiteral("Cliente do Firebird (%1) não encontrado. Procurado em:\r%2\r"
                       "Instale o cliente do Firebird 3 de 64 bits (fbclient.dll) ou copie-o "
                       "para a pasta do programa, ou informe o arquivo na chave DLL do sirca.ini.")
            .arg(clientLibraryKey(iniName), looked.join(u'\r')));
}

#else

ClientPlaces systemClientPlaces() {
    return {};
}

QString clientLibraryKey(const QString& iniName) {
    const QString trimmed = iniName.trimmed();
    // sirca.ini comes from Windows hosts: a ".dll" names the client there.
    if (trimmed.isEmpty() || trimmed.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        return QStringLiteral("libfbclient.so.2");
    return trimmed;
}

LoadedClientLibrary loadClientLibrary(const QString& iniName) {
    const QString path = clientLibraryKey(iniName);
    // RTLD_NOW resolves every symbol at load time, so a broken library fails here with dlerror's
    // text.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle)
        throw ClientLoadError(QStringLiteral("Biblioteca do Firebird não carregada (%1): %2\r"
                                             "Instale o cliente do Firebird 3 (pacote "
                                             "libfbclient2) ou informe o arquivo na chave DLL "
                                             "do sirca.ini.")
                                  .arg(path, QString::fromLocal8Bit(dlerror())));
    void* entry = dlsym(handle, kEntryPoint);
    if (!entry)
        throw ClientLoadError(
            QStringLiteral("Biblioteca %1 não é um cliente do Firebird").arg(path));
    return {entry, path};
}

#endif

} // namespace sigap::db
