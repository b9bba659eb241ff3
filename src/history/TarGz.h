#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

class QFile;

// A run's archive: a tar file (ustar) compressed with gzip, which any
// system's archiver opens. Written and read here through zlib.
namespace sigap::history {

struct ArchiveEntry {
    QString name; // plain file name, no folders
    QByteArray bytes;
};

// Streams entries into `path` through the checked whole-file writer: the file
// appears only once every byte, the flush and the rename succeeded, else the
// previous state stays (no file, or the old one). Throws sigap::Error.
class TarGzWriter {
public:
    explicit TarGzWriter(const QString& path);
    ~TarGzWriter();
    TarGzWriter(const TarGzWriter&) = delete;
    TarGzWriter& operator=(const TarGzWriter&) = delete;

    void add(const QString& name, const QByteArray& bytes, qint64 modified);
    // Streams the file at `path` in blocks, without holding it whole. Its size
    // and SHA-256 (hex) must still be the ones given, as the manifest written
    // before it says: a file changed in between throws, and nothing is kept.
    void addFile(const QString& name, const QString& path, qint64 modified, qint64 size,
                 const QString& sha256);
    void commit();

private:
    void startEntry(const QString& name, qint64 size, qint64 modified);
    void endEntry(qint64 size);

    struct Impl;
    std::unique_ptr<Impl> d;
};

// Throws sigap::Error naming a file that could not be opened or read, with the
// system's reason.
[[noreturn]] void throwUnreadable(const QFile& file);

// Every entry of the archive at `path`. A file that is not a whole archive (cut
// short, damaged, not gzip or not tar) throws sigap::Error naming it.
// With `limit` >= 0, stops after that many entries (the manifest comes first).
QList<ArchiveEntry> readTarGz(const QString& path, int limit = -1);

} // namespace sigap::history
