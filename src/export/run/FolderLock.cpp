#include "export/run/FolderLock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>

namespace sigap {
namespace {

// Why nothing can be written in the folder, in the system's words ("No space
// left on device", "Permission denied"); the lock file cannot say.
QString writeProblem(const QString& folder) {
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".sigap-XXXXXX")));
    errno = 0;
    if (!probe.open()) return probe.errorString();
    errno = 0;
    if (probe.write("x", 1) != 1 || !probe.flush()) {
        const int code = errno;
        return code != 0 ? qt_error_string(code) : probe.errorString();
    }
    return {};
}

// A run writes its lines into the lock file right after creating it: one
// that names no holder and is younger than this may be a run taking the
// folder at this instant.
constexpr qint64 kStartingRunMs = 30 * 1000;

} // namespace

FolderLock::FolderLock(const QString& folder)
    : folder_(folder), lock_(QDir(folder).filePath(fileName())) {
    // A run may take longer than any fixed age; only a holder that is gone
    // (on this computer) leaves a stale lock.
    lock_.setStaleLockTime(0);
}

QString FolderLock::fileName() {
    return QStringLiteral(".sigap-geracao.lock");
}

bool FolderLock::tryLock() {
    if (lock_.tryLock(0)) return true;
    if (lock_.error() != QLockFile::LockFailedError) return false;
    // A lock file that names no holder (empty, garbage, or a link: no run
    // makes those) is no run's; the lock takes over only one whose holder is
    // gone. Taken over, not trusted: another run may be taking it at once.
    const QString path = QDir(folder_).filePath(fileName());
    if (QFileInfo(path).isSymLink()) {
        if (!QFile::remove(path)) return false;
    } else {
        qint64 pid = 0;
        QString host, program;
        if (lock_.getLockInfo(&pid, &host, &program) && pid > 0) return false;
        const QDateTime written = QFileInfo(path).lastModified();
        if (written.isValid() &&
            qAbs(written.msecsTo(QDateTime::currentDateTime())) < kStartingRunMs)
            return false;
        if (!lock_.removeStaleLockFile()) return false;
    }
    return lock_.tryLock(0);
}

QString FolderLock::refusal() const {
    const QString folder = QDir::toNativeSeparators(folder_);
    const QString file = QDir::toNativeSeparators(QDir(folder_).filePath(fileName()));
    if (lock_.error() != QLockFile::LockFailedError) {
        const QString reason = writeProblem(folder_);
        if (lock_.error() == QLockFile::PermissionError || reason.isEmpty())
            return QStringLiteral("Não foi possível reservar a pasta %1 para a geração dos "
                                  "arquivos (%2%3).\rVerifique a permissão de gravação da pasta.")
                .arg(folder, file, reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
        return QStringLiteral("Não foi possível reservar a pasta %1 para a geração dos arquivos "
                              "(%2): %3.")
            .arg(folder, file, reason);
    }
    qint64 pid = 0;
    QString host, program;
    QString who;
    if (lock_.getLockInfo(&pid, &host, &program))
        who = QStringLiteral(" (programa %1, processo %2, computador %3)")
                  .arg(program, QString::number(pid), host);
    return QStringLiteral("A pasta %1 está sendo usada por outra geração de arquivos%2.\rAguarde o "
                          "fim dela ou escolha outra pasta. Se nenhuma outra geração estiver em "
                          "andamento, apague o arquivo %3.")
        .arg(folder, who, file);
}

} // namespace sigap
