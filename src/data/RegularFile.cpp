/*
 * Opens files and checks folders for reading, with the system's own calls outside Windows and Qt's
 * checks on Windows; each function returns an empty text on success and the reason otherwise.
 */
#include "data/RegularFile.h"

#include <QDir>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sigap {
namespace {

const QString kNotRegular =
    QStringLiteral("não é um arquivo comum (é uma pasta, um FIFO, um dispositivo ou um atalho "
                   "para um deles)");

} // namespace

QString openRegularFile(QFile& file, const QString& path) {
#ifdef Q_OS_WIN
    if (!QFileInfo(path).isFile()) return kNotRegular;
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
#else
    // Opened without waiting (a FIFO would wait for a writer), then looked at
    // through the descriptor, so that the name cannot change in between.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The system's text for the failed open, such as a missing file or a denied permission.
    if (fd < 0) return QString::fromLocal8Bit(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return kNotRegular;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // Blocking mode is restored so later reads on the regular file behave as usual.
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return why;
    }
    file.setFileName(path);
    // AutoCloseHandle makes the QFile close the descriptor on close; when opening fails, the
    // descriptor is closed here instead.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file.errorString();
    }
    return {};
#endif
}

QString unreadableFolder(const QString& path) {
#ifdef Q_OS_WIN
    return QDir(path).isReadable() ? QString() : QStringLiteral("sem permissão de leitura");
#else
    DIR* dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir) return QString::fromLocal8Bit(std::strerror(errno));
    // Cleared first: readdir returns null both at the end and on an error, and only errno tells
    // them apart.
    errno = 0;
    while (::readdir(dir))
        ;
    const int error = errno;
    ::closedir(dir);
    return error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error));
#endif
}

} // namespace sigap
