/*
 * Lists the process's modules on Windows by reading the PE headers the loader mapped. For each
 * module it records the path, the DLLs its import directory names, its export name, and, for files
 * under a plugins folder, the Qt plugin metadata. The first module kept is taken as the program
 * and gets no export name.
 */
#include "app/shell/LoadedModules.h"

#ifdef _WIN32

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QPluginLoader>
#include <vector>
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

namespace sigap {
namespace {

// The module's headers as the loader mapped them.
const IMAGE_NT_HEADERS* headersOf(const unsigned char* base) {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // Anything without the DOS and NT signatures yields null, so the directory readers return
    // empty results for it.
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return nt->Signature == IMAGE_NT_SIGNATURE ? nt : nullptr;
}

const IMAGE_DATA_DIRECTORY* directory(const unsigned char* base, int which) {
    const IMAGE_NT_HEADERS* nt = headersOf(base);
    // A directory index beyond the count the header declares, or a directory with a zero address,
    // is treated as absent.
    if (!nt || nt->OptionalHeader.NumberOfRvaAndSizes <= DWORD(which)) return nullptr;
    const IMAGE_DATA_DIRECTORY* d = &nt->OptionalHeader.DataDirectory[which];
    return d->VirtualAddress != 0 ? d : nullptr;
}

// The DLLs the import directory names.
QStringList importsOf(const unsigned char* base) {
    QStringList out;
    const IMAGE_DATA_DIRECTORY* d = directory(base, IMAGE_DIRECTORY_ENTRY_IMPORT);
    if (!d) return out;
    // The descriptors run until one has a zero Name; each Name is an offset from the module's
    // base.
    for (auto* i = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + d->VirtualAddress);
         i->Name != 0; ++i)
        out << QString::fromLatin1(reinterpret_cast<const char*>(base + i->Name));
    return out;
}

// The name the export directory gives the DLL; the program exports none.
QString exportNameOf(const unsigned char* base) {
    const IMAGE_DATA_DIRECTORY* d = directory(base, IMAGE_DIRECTORY_ENTRY_EXPORT);
    if (!d) return {};
    const auto* e = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + d->VirtualAddress);
    return e->Name ? QString::fromLatin1(reinterpret_cast<const char*>(base + e->Name)) : QString();
}

} // namespace

QList<LoadedModule> loadedModules() {
    const HANDLE process = GetCurrentProcess();
    std::vector<HMODULE> modules(256);
    DWORD bytes = 0;
    // Grows the buffer until the needed byte count fits. For example, with 300 modules and 256
    // slots, the call reports 300 handles' worth of bytes, the vector grows to 300 and the call
    // repeats.
    while (EnumProcessModules(process, modules.data(), DWORD(modules.size() * sizeof(HMODULE)),
                              &bytes) &&
           bytes > modules.size() * sizeof(HMODULE))
        modules.resize(bytes / sizeof(HMODULE));
    // Trims the vector to the handles actually returned. If the first call fails, bytes stays 0
    // and the list is empty.
    modules.resize(bytes / sizeof(HMODULE));

    QList<LoadedModule> out;
    for (HMODULE module : modules) {
        wchar_t name[MAX_PATH * 4];
        const DWORD n = GetModuleFileNameW(module, name, DWORD(std::size(name)));
        // A module whose name cannot be read is skipped, so the first module actually kept is the
        // one treated as the program.
        if (n == 0) continue;
        const auto* base = reinterpret_cast<const unsigned char*>(module);
        LoadedModule m;
        // In Qt's form, as applicationFilePath gives the program's.
        m.path = QDir::fromNativeSeparators(QString::fromWCharArray(name, int(n)));
        m.needed = importsOf(base);
        if (!out.isEmpty()) m.soname = exportNameOf(base); // the program first, unnamed
        if (m.path.contains(QLatin1String("/plugins/"), Qt::CaseInsensitive)) {
            const QJsonObject meta = QPluginLoader(m.path).metaData();
            m.pluginIid = meta.value(QLatin1String("IID")).toString();
            m.pluginClass = meta.value(QLatin1String("className")).toString();
        }
        out << m;
    }
    return out;
}

} // namespace sigap

#endif
