#include "app/shell/BuildInfo.h"

#include <QFileInfo>

#ifndef SIGAP_VERSION
#error "SIGAP_VERSION comes from the project's version"
#endif

namespace sigap {

QString versionText() {
    // The project's version may have fewer than four parts; the host shows four.
    QStringList parts = QStringLiteral(SIGAP_VERSION).split(u'.');
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.mid(0, 4).join(u'.');
}

QString updatedCaption(const QDateTime& lastWritten, const QString& version) {
    return QStringLiteral("SIRCA 8.0 - MÓDULO TCE - RO - Atualizado dia ") +
           lastWritten.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
           QStringLiteral(" - Versão: ") + version;
}

QString programFile(const QString& programFolder, const QString& runningExecutable) {
    const QString host = programFolder + QStringLiteral("QUENTAR8_2011.exe");
    if (QFileInfo::exists(host)) return host;
#ifdef Q_OS_WIN
    Q_UNUSED(runningExecutable);
    return {};
#else
    // The release name is a Windows one; here the program is whatever runs.
    return QFileInfo::exists(runningExecutable) ? runningExecutable : QString();
#endif
}

} // namespace sigap
