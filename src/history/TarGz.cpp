/*
 * Writes and reads the ustar-in-gzip archives of the history. TarGzWriter streams each entry
 * through one deflate stream into a SafeFile: a 512-byte header, then the data, then zero padding.
 * commit ends the tar with two zero blocks and finishes the stream before committing the file, so
 * every entry must be added before commit. readTarGz inflates into a growing buffer and cuts out
 * whole entries as they arrive, stopping early when a limit is given. Writing and reading share
 * the header checksum and octal routines.
 */
#include "history/TarGz.h"

#include "data/Error.h"
#include "data/SafeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cstring>
#include <zlib.h>

namespace sigap::history {
namespace {

constexpr int kBlock = 512;
constexpr int kChunk = 1 << 18;

// Octal, zero-padded, in `width - 1` digits and a terminating NUL.
void octal(char* field, int width, qint64 value) {
    // Digits are filled from the last one, three bits each: 0644 at width 8 gives "0000644" and a
    // NUL. Bits beyond width-1 digits are dropped.
    for (int i = width - 2; i >= 0; --i) {
        field[i] = char('0' + (value & 7));
        value >>= 3;
    }
    field[width - 1] = '\0';
}

// The checksum field counts as eight spaces, so the same sum fills a written header and checks a
// read one.
unsigned checksum(const char* header) {
    unsigned sum = 0;
    for (int i = 0; i < kBlock; ++i)
        sum +=
            (i >= 148 && i < 156) ? unsigned(' ') : unsigned(static_cast<unsigned char>(header[i]));
    return sum;
}

// The header has mode 0644, uid and gid zero, type '0' for a regular file and the ustar magic;
// startEntry keeps the name within 99 bytes so it fits.
QByteArray header(const QByteArray& name, qint64 size, qint64 modified) {
    QByteArray h(kBlock, '\0');
    char* p = h.data();
    std::memcpy(p, name.constData(), size_t(name.size()));
    octal(p + 100, 8, 0644);
    octal(p + 108, 8, 0);
    octal(p + 116, 8, 0);
    octal(p + 124, 12, size);
    octal(p + 136, 12, modified);
    p[156] = '0';
    std::memcpy(p + 257, "ustar", 6);
    std::memcpy(p + 263, "00", 2);
    // The sum is taken with its own field as spaces, then written as six digits, a NUL and the
    // space set next.
    octal(p + 148, 7, checksum(p));
    p[155] = ' ';
    return h;
}

qint64 readOctal(const char* field, int width) {
    qint64 v = 0;
    // Stops at the first non-octal byte, so a NUL or space ends the value.
    for (int i = 0; i < width && field[i] >= '0' && field[i] <= '7'; ++i)
        v = v * 8 + (field[i] - '0');
    return v;
}

[[noreturn]] void damaged(const QString& path, const QString& why) {
    throw Error(QStringLiteral("Arquivo de histórico inválido %1: %2")
                    .arg(QDir::toNativeSeparators(path), why));
}

} // namespace

struct TarGzWriter::Impl {
    explicit Impl(const QString& path) : file(path) {
        std::memset(&zs, 0, sizeof zs);
        // 15 + 16: a gzip wrapper. Level 1: SIGAP's text shrinks almost as
        // much as at the default level, several times faster.
        if (deflateInit2(&zs, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw Error(cannotWrite(path, QStringLiteral("zlib indisponível")));
        out.resize(kChunk);
    }
    ~Impl() { deflateEnd(&zs); }

    // Loops while deflate filled the whole output buffer or input remains, writing each output
    // chunk, so with Z_FINISH it runs until the gzip trailer is out.
    void push(const char* data, qint64 size, int flush) {
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        // Every caller passes at most kChunk bytes, which fits uInt.
        zs.avail_in = uInt(size);
        do {
            zs.next_out = reinterpret_cast<Bytef*>(out.data());
            zs.avail_out = uInt(out.size());
            const int rc = deflate(&zs, flush);
            if (rc == Z_STREAM_ERROR) throw Error(cannotWrite(file.path(), "zlib"));
            file.write(QByteArrayView(out.constData(), out.size() - qsizetype(zs.avail_out)));
        } while (zs.avail_out == 0 || zs.avail_in > 0);
    }
    void pushLarge(const QByteArray& bytes) {
        for (qint64 at = 0; at < bytes.size(); at += kChunk)
            push(bytes.constData() + at, std::min<qint64>(kChunk, bytes.size() - at), Z_NO_FLUSH);
    }

    SafeFile file;
    z_stream zs;
    QByteArray out;
};

TarGzWriter::TarGzWriter(const QString& path) : d(std::make_unique<Impl>(path)) {}
TarGzWriter::~TarGzWriter() = default;

void TarGzWriter::add(const QString& name, const QByteArray& bytes, qint64 modified) {
    startEntry(name, bytes.size(), modified);
    d->pushLarge(bytes);
    endEntry(bytes.size());
}

void TarGzWriter::addFile(const QString& name, const QString& path, qint64 modified, qint64 size,
                          const QString& sha256) {
    QFile f(path);
    auto unreadable = [&] { throwUnreadable(f); };
    auto changed = [&] {
        throw Error(cannotWrite(
            d->file.path(),
            QStringLiteral("%1 mudou durante o arquivamento").arg(QDir::toNativeSeparators(path))));
    };
    // The source is opened before the header goes out, so an unreadable file throws before its
    // entry starts.
    if (!f.open(QIODevice::ReadOnly)) unreadable();
    startEntry(name, size, modified);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray block(kChunk, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 got = f.read(block.data(), block.size());
        if (got < 0) unreadable();
        if (got == 0) break;
        total += got;
        // The header already promises size bytes, so more bytes mean the file grew since it was
        // described; checking each chunk stops early.
        if (total > size) changed();
        hash.addData(QByteArrayView(block.constData(), got));
        d->push(block.constData(), got, Z_NO_FLUSH);
    }
    // Fewer bytes, or a different hash, also mean the file is not the one the manifest describes.
    if (total != size || QString::fromLatin1(hash.result().toHex()) != sha256) changed();
    endEntry(size);
}

void TarGzWriter::startEntry(const QString& name, qint64 size, qint64 modified) {
    const QByteArray n = name.toUtf8();
    // The name must fit the 100-byte field with its terminating NUL and have no directory part.
    if (n.isEmpty() || n.size() > 99 || n.contains('/'))
        throw Error(cannotWrite(d->file.path(), QStringLiteral("nome inválido: ") + name));
    const QByteArray h = header(n, size, modified);
    d->push(h.constData(), h.size(), Z_NO_FLUSH);
}

void TarGzWriter::endEntry(qint64 size) {
    // Size 1000 gives a pad of 24, reaching 1024; size 1024 gives none.
    const qint64 pad = (kBlock - size % kBlock) % kBlock;
    const QByteArray zeros(kBlock, '\0');
    if (pad) d->push(zeros.constData(), pad, Z_NO_FLUSH);
}

void TarGzWriter::commit() {
    const QByteArray end(2 * kBlock, '\0');
    // Z_FINISH writes the gzip trailer after the two zero blocks that end the tar; only then is
    // the file committed.
    d->push(end.constData(), end.size(), Z_FINISH);
    d->file.commit();
}

void throwUnreadable(const QFile& file) {
    throw Error(QStringLiteral("Não foi possível ler %1: %2")
                    .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
}

QList<ArchiveEntry> readTarGz(const QString& path, int limit) {
    QFile f(path);
    auto unreadable = [&] { throwUnreadable(f); };
    if (!f.open(QIODevice::ReadOnly)) unreadable();

    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (inflateInit2(&zs, 15 + 16) != Z_OK) damaged(path, QStringLiteral("zlib indisponível"));
    // Frees the inflate state on every exit, including the throws from damaged and unreadable.
    struct End {
        z_stream* zs;
        ~End() { inflateEnd(zs); }
    } end{&zs};

    QList<ArchiveEntry> entries;
    QByteArray in(kChunk, Qt::Uninitialized);
    QByteArray tar;
    qsizetype used = 0;   // bytes of tar inflated
    qsizetype parsed = 0; // bytes of tar taken into entries
    bool streamEnd = false;
    bool tarEnd = false;
    // Takes the entries that are whole in the buffer.
    auto take = [&] {
        // Needs a whole header block in the buffer; with a limit, it stops once that many entries
        // are taken.
        while (!tarEnd && parsed + kBlock <= used && (limit < 0 || entries.size() < limit)) {
            const char* h = tar.constData() + parsed;
            // An all-zero block is the tar's end marker.
            if (std::all_of(h, h + kBlock, [](char c) { return c == 0; })) {
                tarEnd = true;
                break;
            }
            if (readOctal(h + 148, 8) != checksum(h))
                damaged(path, QStringLiteral("cabeçalho danificado"));
            const qint64 size = readOctal(h + 124, 12);
            const qint64 padded = (size + kBlock - 1) / kBlock * kBlock;
            // The entry's data is not yet fully inflated: it waits for more input.
            if (parsed + kBlock + padded > used) break;
            // Only regular files, type '0' or the older NUL, become entries; other types are
            // skipped over by their size.
            if (h[156] == '0' || h[156] == '\0')
                entries.append({QString::fromUtf8(h, qsizetype(strnlen(h, 100))),
                                tar.mid(parsed + kBlock, size)});
            parsed += kBlock + padded;
        }
    };
    // A whole read goes to the stream's end, where gzip checks its CRC.
    while (!streamEnd && (limit < 0 || (!tarEnd && entries.size() < limit))) {
        const qint64 got = f.read(in.data(), in.size());
        if (got < 0) unreadable();
        // Running out of file before the stream ends means a truncated archive.
        if (got == 0) damaged(path, QStringLiteral("arquivo incompleto"));
        zs.next_in = reinterpret_cast<Bytef*>(in.data());
        zs.avail_in = uInt(got);
        while (zs.avail_in > 0 && !streamEnd) {
            // Keeps at least kChunk free for inflate by doubling the buffer, starting at four
            // chunks; all the tar read so far stays in memory.
            if (tar.size() - used < kChunk)
                tar.resize(std::max<qsizetype>(tar.size() * 2, 4 * kChunk));
            zs.next_out = reinterpret_cast<Bytef*>(tar.data() + used);
            zs.avail_out = uInt(tar.size() - used);
            const int rc = inflate(&zs, Z_NO_FLUSH);
            // Z_BUF_ERROR only means no progress for now, so it is not treated as damage.
            used = tar.size() - qsizetype(zs.avail_out);
            if (rc == Z_STREAM_END)
                streamEnd = true;
            else if (rc != Z_OK && rc != Z_BUF_ERROR)
                damaged(path,
                        zs.msg ? QString::fromLatin1(zs.msg) : QStringLiteral("dados danificados"));
        }
        take();
    }
    take();
    // A full read must see both the gzip end and the tar end marker.
    if (limit < 0 && (!streamEnd || !tarEnd)) damaged(path, QStringLiteral("fim do tar ausente"));
    return entries;
}

} // namespace sigap::history
