/*
 * Finds and starts the annex program. programName picks the file from the exercise year, and
 * isRunning scans /proc command lines for it. launch starts the program detached unless it already
 * runs or is missing, and reports problems through the UserPort.
 */
#include "app/shell/Annex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace sigap::annex {
namespace {

QString withoutExe(const QString& name) {
    return name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) ? name.chopped(4) : name;
}

// The last part of a path written the Unix or the Windows way.
QString baseName(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

} // namespace

QString programName(const QString& exercicio) {
    bool ok = false;
    const int year = exercicio.trimmed().toInt(&ok);
    // For example, "2008" gives "KELDAR8.exe", while "2007" or a non-numeric text gives
    // "KELDAR8_2007.exe".
    return ok && year > 2007 ? QStringLiteral("KELDAR8.exe") : QStringLiteral("KELDAR8_2007.exe");
}

bool isRunning(const QString& programName, const QString& procRoot) {
    const QDir proc(procRoot);
    const QStringList pids = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        // Only numeric entries of /proc are processes; every other entry is skipped.
        if (!numeric) continue;
        QFile cmdline(proc.filePath(pid + QStringLiteral("/cmdline")));
        if (!cmdline.open(QIODevice::ReadOnly)) continue;
        const QByteArray raw = cmdline.read(4096);
        // Arguments in cmdline are separated by NUL bytes. If the bytes read contain no NUL,
        // indexOf gives -1 and the whole read is taken.
        const QString first = QString::fromLocal8Bit(raw.left(raw.indexOf('\0')));
        // For example, Z:\app\KELDAR8.exe gives KELDAR8.exe.
        const QString name = baseName(first);
        // Windows file names ignore letter case; a program run by Wine keeps its ".exe".
        if (name.compare(programName, Qt::CaseInsensitive) == 0 ||
            name.compare(withoutExe(programName), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

Launch launch(const QString& programFolder, const QString& exercicio, UserPort& port,
              const QString& procRoot) {
    const QString name = programName(exercicio);
    // The host brings the running one to the front; here another is not started.
    if (isRunning(name, procRoot)) return Launch::AlreadyRunning;

    QString path = programFolder + name;
    // When the .exe file is missing, a native build with the same name minus ".exe" is tried, and
    // that file must be executable.
    if (!QFileInfo::exists(path)) {
        const QString native = programFolder + withoutExe(name);
        if (!QFileInfo(native).isExecutable()) {
            // The message names the .exe path, although the native name was also looked for.
            port.message(QStringLiteral("ATENÇÃO"),
                         QStringLiteral("O arquivo ") + programFolder + name +
                             QStringLiteral(" não foi encontrado!"),
                         UserPort::Icon::Information);
            return Launch::NotFound;
        }
        path = native;
    }
    // Runs the program with programFolder as its working directory, without waiting. A false
    // result means the process could not be started.
    if (!QProcess::startDetached(path, {}, programFolder)) {
        port.message(QStringLiteral("ATENÇÃO"),
                     QStringLiteral("Não foi possível executar o arquivo ") + path,
                     UserPort::Icon::Error);
        return Launch::Failed;
    }
    return Launch::Started;
}

} // namespace sigap::annex
