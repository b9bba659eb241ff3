#include "data/SafeFile.h"

#include "data/Error.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <cerrno>

namespace sigap {
namespace {

std::atomic<qint64> g_bytesBeforeFailure{-1};

// Takes n bytes of the injected budget; false once it is spent.
bool injectedRoomFor(qint64 n) {
    qint64 left = g_bytesBeforeFailure.load();
    while (left >= 0) {
        if (left < n) {
            g_bytesBeforeFailure.store(0);
            return false;
        }
        if (g_bytesBeforeFailure.compare_exchange_weak(left, left - n)) return true;
    }
    return true;
}

QString systemReason(int code) {
    return code != 0 ? qt_error_string(code) : QString();
}

// The system's number for a full disk, in the numbering qt_error_string reads
// on this system (Windows error codes there, errno elsewhere).
#ifdef _WIN32
constexpr int kDiskFull = 112; // ERROR_DISK_FULL
#else
constexpr int kDiskFull = ENOSPC;
#endif

// Why a write came out short. On Windows the file keeps the system's text of
// the failed call; elsewhere errno has it (an unbuffered QSaveFile keeps none).
QString shortWriteReason(const QSaveFile& file, int savedErrno) {
#ifdef _WIN32
    (void)savedErrno;
    return file.errorString();
#else
    return savedErrno != 0 ? systemReason(savedErrno) : file.errorString();
#endif
}

} // namespace

QString cannotWrite(const QString& path, const QString& reason) {
    return QStringLiteral("Não foi possível gravar o arquivo %1: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

SafeFile::SafeFile(const QString& path, QFileDevice::Permissions permissions)
    : file_(path), path_(path) {
    // A link at the name is never followed (the file would be written
    // wherever it points, or created outside the folder): the link itself
    // goes, and the new file is renamed into its place.
    if (QFileInfo(path_).isSymLink()) {
        QFile link(path_);
        if (!link.remove())
            throw Error(cannotWrite(
                path_, QStringLiteral("o nome é um link simbólico que não pôde ser removido (%1)")
                           .arg(link.errorString())));
    }
    // Unbuffered: each write reaches the system at once, so its failure (and
    // errno) is seen at the write that caused it.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Error(cannotWrite(path_, file_.errorString()));
    open_ = true;
    // The save file resolves a link when it opens: one put back in between
    // would send the file to its target.
    if (QFileInfo(path_).isSymLink())
        fail(QStringLiteral("o nome é um link simbólico, criado durante a gravação"));
    if (permissions && !file_.setPermissions(permissions)) fail(file_.errorString());
}

SafeFile::~SafeFile() {
    discard();
}

void SafeFile::write(QByteArrayView bytes) {
    if (!open_) throw Error(cannotWrite(path_, QStringLiteral("arquivo já fechado")));
    if (bytes.isEmpty()) return;
    if (!injectedRoomFor(bytes.size())) fail(systemReason(kDiskFull));
    errno = 0;
    const qint64 written = file_.write(bytes.data(), bytes.size());
    // QSaveFile does not remember a failed unbuffered write: commit would
    // still rename the short file into place.
    if (written != bytes.size()) fail(shortWriteReason(file_, errno));
}

void SafeFile::commit() {
    if (!open_) throw Error(cannotWrite(path_, QStringLiteral("arquivo já fechado")));
    open_ = false;
    if (!file_.commit()) throw Error(cannotWrite(path_, file_.errorString()));
}

void SafeFile::discard() {
    if (!open_) return;
    open_ = false;
    file_.cancelWriting();
    file_.commit(); // after cancelWriting: removes the temporary file, keeps the old one
}

void SafeFile::fail(const QString& reason) {
    discard();
    throw Error(cannotWrite(path_, reason.isEmpty() ? QStringLiteral("erro de gravação") : reason));
}

void saveWhole(const QString& path, QByteArrayView bytes, QFileDevice::Permissions permissions) {
    SafeFile file(path, permissions);
    file.write(bytes);
    file.commit();
}

void simulateFullDiskAfter(qint64 bytes) {
    g_bytesBeforeFailure.store(bytes);
}

} // namespace sigap
