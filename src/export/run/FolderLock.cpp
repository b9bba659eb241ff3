#include "export/run/FolderLock.h"

#include <QDir>

namespace sigap {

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
    return lock_.tryLock(0);
}

QString FolderLock::refusal() const {
    const QString folder = QDir::toNativeSeparators(folder_);
    const QString file = QDir::toNativeSeparators(QDir(folder_).filePath(fileName()));
    if (lock_.error() != QLockFile::LockFailedError)
        return QStringLiteral("Não foi possível reservar a pasta %1 para a geração dos arquivos "
                              "(%2).\rVerifique a permissão de gravação da pasta.")
            .arg(folder, file);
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
