#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

namespace sigap {

// A file of ours written whole: the bytes go to a temporary file beside it,
// which commit() renames over the file only when every write, the flush and
// the close succeeded. Until then, and after any failure, the previous file
// stays as it was. Failures throw sigap::Error naming the file and giving the
// system's reason ("No space left on device"). A symbolic link at the name is
// replaced by the file, never written through.
class SafeFile {
public:
    // Throws when the temporary file cannot be created (a read-only folder).
    // Given permissions are set on the temporary file before anything is
    // written to it, so that a secret is never readable by others.
    explicit SafeFile(const QString& path, QFileDevice::Permissions permissions = {});
    // A file not committed is discarded.
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    void write(QByteArrayView bytes);
    void commit();
    // Drops what was written: a stopped file never replaces the previous one.
    void discard();

    const QString& path() const { return path_; }

private:
    [[noreturn]] void fail(const QString& reason);

    QSaveFile file_;
    QString path_;
    bool open_ = false;
};

// bytes as the whole content of path, through a SafeFile.
void saveWhole(const QString& path, QByteArrayView bytes,
               QFileDevice::Permissions permissions = {});

// "Não foi possível gravar o arquivo <path>: <reason>".
QString cannotWrite(const QString& path, const QString& reason);

// A full disk for the tests: once `bytes` more bytes have been written through
// SafeFile, its writes fail as the system's would (ENOSPC). Negative: never.
void simulateFullDiskAfter(qint64 bytes);

} // namespace sigap
