#include "app/shell/LoadedModules.h"

#ifndef _WIN32

#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>
#include <QPluginLoader>
#include <elf.h>
#include <link.h>

namespace sigap {
namespace {

struct Raw {
    QString path;
    QString soname;
    QStringList needed;
};

// Reads DT_SONAME and DT_NEEDED from the module's dynamic section. The loader
// relocates the string table address in place for most modules, not for all:
// an address below the load base is still relative.
void readDynamic(const dl_phdr_info* info, Raw& out) {
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_DYNAMIC) continue;
        const auto* dyn = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + ph.p_vaddr);
        ElfW(Addr) strtab = 0;
        for (const ElfW(Dyn)* d = dyn; d->d_tag != DT_NULL; ++d)
            if (d->d_tag == DT_STRTAB) strtab = d->d_un.d_ptr;
        if (!strtab) return;
        if (strtab < info->dlpi_addr) strtab += info->dlpi_addr;
        const char* strings = reinterpret_cast<const char*>(strtab);
        for (const ElfW(Dyn)* d = dyn; d->d_tag != DT_NULL; ++d) {
            if (d->d_tag == DT_NEEDED)
                out.needed << QString::fromLocal8Bit(strings + d->d_un.d_val);
            else if (d->d_tag == DT_SONAME)
                out.soname = QString::fromLocal8Bit(strings + d->d_un.d_val);
        }
        return;
    }
}

int collect(dl_phdr_info* info, size_t, void* data) {
    auto* list = static_cast<QList<Raw>*>(data);
    Raw raw;
    if (info->dlpi_name && *info->dlpi_name) {
        raw.path = QFile::decodeName(info->dlpi_name);
    } else if (list->isEmpty()) {
        raw.path = QCoreApplication::applicationFilePath(); // the program reports no name
    } else {
        return 0; // the kernel's vDSO: no file
    }
    readDynamic(info, raw);
    list->append(raw);
    return 0;
}

} // namespace

QList<LoadedModule> loadedModules() {
    QList<Raw> raws;
    dl_iterate_phdr(collect, &raws);
    QList<LoadedModule> out;
    for (const Raw& r : raws) {
        LoadedModule m{r.path, r.soname, r.needed, {}, {}};
        if (r.path.contains(QLatin1String("/plugins/"))) {
            // Reads the plugin's metadata; the plugin is loaded already.
            const QJsonObject meta = QPluginLoader(r.path).metaData();
            m.pluginIid = meta.value(QLatin1String("IID")).toString();
            m.pluginClass = meta.value(QLatin1String("className")).toString();
        }
        out << m;
    }
    return out;
}

} // namespace sigap

#endif
