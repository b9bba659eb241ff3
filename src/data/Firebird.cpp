/*
 * Wraps the Firebird object API in Client, Connection, Transaction and Query. Client::load loads
 * each client library once per key and keeps it for the life of the process. A Connection attaches
 * through a Client, a Transaction starts on an open Connection, and a Query prepares its statement
 * in a Transaction, binds Values into a parameter message and decodes each fetched row into
 * Values. API calls made through guarded have an engine failure turned into DbError, carrying the
 * formatted text and the first gds code. Text crosses the boundary as Windows-1252 in both
 * directions, SQL text included.
 */
#include "data/Firebird.h"

#include "data/ClientLibrary.h"
#include "data/Win1252.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <firebird/Interface.h>
#include <vector>

namespace sigap::db {

using namespace Firebird;

namespace {

// Used for every prepare and execute here and as the dialect of created databases.
constexpr unsigned kDialect = 3;
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetWin1252 = 53;
// How long the engine may take to close its attachments when the program ends.
constexpr unsigned kShutdownWaitMs = 10000;

// The buffer has a fixed size. qstrnlen stops at the first zero byte within the n bytes reported,
// and those bytes are decoded as Windows-1252.
QString formatStatus(IMaster* master, IStatus* status) {
    IUtil* util = master->getUtilInterface();
    char buffer[4096];
    const unsigned n = util->formatStatus(buffer, sizeof buffer, status);
    return win1252::decode(QByteArrayView(buffer, qstrnlen(buffer, n)));
}

[[noreturn]] void raise(IMaster* master, const FbException& e) {
    IStatus* status = e.getStatus();
    qint64 gds = 0;
    // When the error vector starts with a gds code, that code is carried in the DbError; otherwise
    // the code stays 0.
    if (const intptr_t* v = status->getErrors(); v && v[0] == isc_arg_gds) gds = v[1];
    throw DbError(formatStatus(master, status), gds);
}

// Runs a call of the object API and turns its failure into DbError.
template <typename F> auto guarded(IMaster* master, F&& f) {
    // The wrapper throws FbException on any failure reported into it. Every path below disposes it
    // exactly once before returning or throwing.
    ThrowStatusWrapper status(master->getStatus());
    try {
        // Calls that return nothing and calls that return a value take separate branches, so the
        // result can be returned after dispose.
        if constexpr (std::is_void_v<decltype(f(status))>) {
            f(status);
            status.dispose();
        } else {
            auto r = f(status);
            status.dispose();
            return r;
        }
    } catch (const FbException& e) {
        // The exception holds its own clone of the status.
        status.dispose();
        raise(master, e);
    } catch (...) {
        status.dispose();
        throw;
    }
}

// ISC_DATE counts days from 17 November 1858 (the modified Julian day).
constexpr qint64 kMjdOffset = 2400001;

// For example, 17 November 1858 is Julian day 2400001 and so maps to ISC_DATE 0.
ISC_DATE toIscDate(QDate d) {
    return ISC_DATE(d.toJulianDay() - kMjdOffset);
}
QDate fromIscDate(ISC_DATE d) {
    return QDate::fromJulianDay(qint64(d) + kMjdOffset);
}
// ISC_TIME counts ten-thousandths of a second.
ISC_TIME toIscTime(QTime t) {
    // Milliseconds times ten. For example, 01:00:00 is 3,600,000 ms and is stored as 36,000,000;
    // reading divides by ten, so parts smaller than a millisecond are dropped.
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}
QTime fromIscTime(ISC_TIME t) {
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}

// SQL text goes to the engine as Windows-1252, like parameter text.
QByteArray sqlBytes(const QString& sql) {
    return win1252::encode(sql);
}

} // namespace

// ---------------------------------------------------------------- Client

namespace {

// Registry of loaded clients keyed by clientLibraryKey; the mutex makes load and shutdownAll take
// turns over it.
struct LoadedClients {
    QMutex mutex;
    QHash<QString, Client*> byPath;
};

LoadedClients& loadedClients() {
    // A function-local static, built on first use.
    static LoadedClients clients;
    return clients;
}

} // namespace

Client& Client::load(const QString& libraryName) {
    LoadedClients& clients = loadedClients();
    const QMutexLocker lock(&clients.mutex);
    QHash<QString, Client*>& loaded = clients.byPath;
    // Two names that give the same key share one Client, and the library is loaded only for the
    // first of them.
    const QString key = clientLibraryKey(libraryName);
    if (Client* c = loaded.value(key)) return *c;
    const LoadedClientLibrary library = loadClientLibrary(libraryName);
    using GetMaster = IMaster* (*)();
    auto get = reinterpret_cast<GetMaster>(library.getMaster);
    // Loaded for the life of the process: the engine keeps threads of its own.
    auto* client = new Client(get(), library.path);
    loaded.insert(key, client);
    return *client;
}

void Client::shutdownAll() {
    LoadedClients& clients = loadedClients();
    const QMutexLocker lock(&clients.mutex);
    // Each client's dispatcher is asked to shut down, waiting up to kShutdownWaitMs. A failure
    // caught as Error is dropped so the remaining clients are still shut down, and the provider is
    // released either way.
    for (Client* client : std::as_const(clients.byPath)) {
        IMaster* master = client->master();
        IProvider* provider = master->getDispatcher();
        try {
            guarded(master, [&](ThrowStatusWrapper& st) {
                provider->shutdown(&st, kShutdownWaitMs, fb_shutrsn_app_stopped);
            });
        } catch (const Error&) {
            // Ending anyway: what the engine could not close, the system does.
        }
        provider->release();
    }
}

// ---------------------------------------------------------------- Connection

Connection::Connection() = default;

// A destructor must not throw, so any failure of close is dropped.
Connection::~Connection() {
    try {
        close();
    } catch (...) {
    }
}

void Connection::open(const ConnectionSettings& settings) {
    attach(settings, false, 0);
}

void Connection::create(const ConnectionSettings& settings, int pageSize) {
    attach(settings, true, pageSize);
}

void Connection::attach(const ConnectionSettings& settings, bool create, int pageSize) {
    // Closing first means a Connection that is reused for another database drops its previous
    // attachment before the new one is made.
    close();
    Client& client = Client::load(settings.clientLibrary);
    IMaster* master = client.master();
    attachment_ = guarded(master, [&](ThrowStatusWrapper& st) {
        IXpbBuilder* dpb =
            master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        auto putString = [&](unsigned char tag, const QString& value) {
            dpb->insertString(&st, tag, win1252::encode(value).constData());
        };
        // An empty user, password or role is left out of the parameter block; the character set is
        // always sent, as the connection's lc_ctype.
        if (!settings.user.isEmpty()) putString(isc_dpb_user_name, settings.user);
        if (!settings.password.isEmpty()) putString(isc_dpb_password, settings.password);
        if (!settings.role.isEmpty()) putString(isc_dpb_sql_role_name, settings.role);
        putString(isc_dpb_lc_ctype, settings.charset);
        // Creating a database adds the dialect, the page size and the default character set on top
        // of the attachment parameters.
        if (create) {
            dpb->insertInt(&st, isc_dpb_sql_dialect, kDialect);
            dpb->insertInt(&st, isc_dpb_page_size, pageSize);
            putString(isc_dpb_set_db_charset, settings.charset);
            // Demo and test databases are rebuilt at will; skip the synchronous writes.
            dpb->insertInt(&st, isc_dpb_force_write, 0);
        }
        IProvider* provider = master->getDispatcher();
        // QFile::encodeName gives the path in the local 8-bit encoding that the engine receives as
        // a C string.
        const QByteArray file = QFile::encodeName(settings.database);
        IAttachment* att = nullptr;
        // The provider and the builder are released on both paths: the catch releases them and
        // rethrows, so that guarded can turn the failure into DbError.
        try {
            att = create ? provider->createDatabase(&st, file.constData(),
                                                    dpb->getBufferLength(&st), dpb->getBuffer(&st))
                         : provider->attachDatabase(&st, file.constData(),
                                                    dpb->getBufferLength(&st), dpb->getBuffer(&st));
        } catch (...) {
            provider->release();
            dpb->dispose();
            throw;
        }
        provider->release();
        dpb->dispose();
        return att;
    });
    // client_ and database_ are set only after the attach succeeded; when it fails, the connection
    // stays closed because of the close() above.
    client_ = &client;
    database_ = settings.database;
}

void Connection::close() {
    // attachment_ is cleared before detaching, so a detach that throws cannot leave a handle
    // behind for the destructor to detach again; on failure the handle is released and the error
    // passed on.
    if (!attachment_) return;
    IAttachment* att = attachment_;
    attachment_ = nullptr;
    try {
        guarded(client_->master(), [&](ThrowStatusWrapper& st) { att->detach(&st); });
    } catch (...) {
        att->release();
        throw;
    }
}

void Connection::executeImmediate(const QString& sql) {
    // The statement runs in a transaction of its own, committed only when execute succeeds; on
    // failure the Transaction destructor rolls it back.
    Transaction tr(*this);
    const QByteArray text = sqlBytes(sql);
    guarded(client_->master(), [&](ThrowStatusWrapper& st) {
        attachment_->execute(&st, tr.handle(), text.size(), text.constData(), kDialect, nullptr,
                             nullptr, nullptr, nullptr);
    });
    tr.commit();
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Connection& connection, Mode mode) : connection_(connection) {
    if (!connection.isOpen()) throw Error(QStringLiteral("Base de dados não conectada"));
    IMaster* master = connection.client().master();
    // Read committed with record versions and wait: reads see the latest committed version of a
    // row, and an update conflict waits instead of failing at once.
    transaction_ = guarded(master, [&](ThrowStatusWrapper& st) {
        IXpbBuilder* tpb =
            master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(&st, isc_tpb_read_committed);
        tpb->insertTag(&st, isc_tpb_rec_version);
        tpb->insertTag(&st, isc_tpb_wait);
        tpb->insertTag(&st, mode == Mode::ReadOnly ? isc_tpb_read : isc_tpb_write);
        ITransaction* tra = nullptr;
        try {
            tra = connection.attachment()->startTransaction(&st, tpb->getBufferLength(&st),
                                                            tpb->getBuffer(&st));
        } catch (...) {
            tpb->dispose();
            throw;
        }
        tpb->dispose();
        return tra;
    });
}

// Whatever was not committed is rolled back here, and any failure is dropped.
Transaction::~Transaction() {
    try {
        rollback();
    } catch (...) {
    }
}

ITransaction* Transaction::handle() const {
    // Once commit or rollback has ended the transaction, every further use of it throws here.
    if (!transaction_) throw Error(QStringLiteral("Transação encerrada"));
    return transaction_;
}

void Transaction::commit() {
    ITransaction* tra = handle();
    guarded(connection_.client().master(), [&](ThrowStatusWrapper& st) { tra->commit(&st); });
    // transaction_ is cleared only after commit succeeds, so a failed commit leaves the
    // transaction open for the destructor's rollback.
    transaction_ = nullptr;
}

void Transaction::rollback() {
    // The handle is cleared first. A second rollback, or one after a commit, does nothing; a
    // failed rollback releases the handle and rethrows.
    if (!transaction_) return;
    ITransaction* tra = transaction_;
    transaction_ = nullptr;
    try {
        guarded(connection_.client().master(), [&](ThrowStatusWrapper& st) { tra->rollback(&st); });
    } catch (...) {
        tra->release();
        throw;
    }
}

// ---------------------------------------------------------------- Query

struct Query::Impl {
    Transaction& tr;
    IMaster* master;
    QString sql;
    IStatement* stmt = nullptr;
    IMessageMetadata* described = nullptr; // parameters as the server describes them
    // Output description; its offsets place every column inside outBuf.
    IMessageMetadata* outMeta = nullptr;
    IResultSet* cursor = nullptr;
    // One row of output; fetchNext and execute write into it, and read decodes values from it.
    std::vector<unsigned char> outBuf;
    QStringList names;
    // Where and how each column of a row sits in outBuf, read once at prepare
    // time rather than through the metadata interface for every value.
    struct Column {
        // type has the nullable bit removed; scale is the server's scale, which is zero or
        // negative for exact numbers.
        unsigned offset = 0, nullOffset = 0, type = 0, length = 0, charset = 0;
        int scale = 0, subType = 0;
    };
    std::vector<Column> columns;

    // The parameter message is rebuilt only when the shape of the values changes.
    struct Slot {
        // What a parameter needs in the message: two parameters match only when type, length,
        // scale and charset all agree.
        unsigned type = 0;
        unsigned length = 0;
        int scale = 0;
        unsigned charset = 0;
        bool operator==(const Slot&) const = default;
    };
    // The slot of each parameter in the current inMeta; bind compares the newly wanted slots
    // against it.
    std::vector<Slot> shape;
    // Message built from shape, and the buffer of that length that write fills for each call.
    IMessageMetadata* inMeta = nullptr;
    std::vector<unsigned char> inBuf;

    Impl(Transaction& t) : tr(t), master(t.connection().client().master()) {}

    template <typename F> auto call(F&& f) { return guarded(master, std::forward<F>(f)); }

    void closeCursor() {
        // The cursor is cleared before closing, so a close that throws cannot be retried by the
        // destructor; the handle is released instead.
        if (!cursor) return;
        IResultSet* c = cursor;
        cursor = nullptr;
        try {
            call([&](ThrowStatusWrapper& st) { c->close(&st); });
        } catch (...) {
            c->release();
            throw;
        }
    }

    Slot slotFor(unsigned i, const Value& v, ThrowStatusWrapper& st) const {
        Slot s;
        switch (v.type()) {
        case Value::Type::Null:
            // A Null takes the server's own description, so its slot matches the declared column;
            // & ~1u drops the nullable bit, which bind sets again.
            s.type = described->getType(&st, i) & ~1u;
            s.length = described->getLength(&st, i);
            s.scale = described->getScale(&st, i);
            s.charset = described->getCharSet(&st, i);
            if (s.type == SQL_NULL) s.type = SQL_NULL;
            break;
        case Value::Type::Integer:
            s.type = SQL_INT64;
            s.length = sizeof(ISC_INT64);
            break;
        case Value::Type::Numeric:
            s.type = SQL_INT64;
            s.length = sizeof(ISC_INT64);
            // Sent as INT64 with the negative of the value's scale. For example, Numeric{1234, 2}
            // goes as 1234 with scale -2, which the server reads as 12.34.
            s.scale = -v.toNumeric().scale;
            break;
        case Value::Type::Double:
            s.type = SQL_DOUBLE;
            s.length = sizeof(double);
            break;
        case Value::Type::Boolean:
            s.type = SQL_BOOLEAN;
            s.length = 1;
            break;
        case Value::Type::Date:
            s.type = SQL_TYPE_DATE;
            s.length = sizeof(ISC_DATE);
            break;
        case Value::Type::Time:
            s.type = SQL_TYPE_TIME;
            s.length = sizeof(ISC_TIME);
            break;
        case Value::Type::Timestamp:
            s.type = SQL_TIMESTAMP;
            s.length = sizeof(ISC_TIMESTAMP);
            break;
        case Value::Type::Text:
        case Value::Type::Binary: {
            const bool text = v.type() == Value::Type::Text;
            // For text, size counts QString units; for binary, it counts bytes.
            const unsigned size = unsigned(text ? v.toString().size() : v.toBinary().size());
            // Keep the declared width when the value fits, so that a loop of
            // inserts reuses one message.
            const unsigned dtype = described->getType(&st, i) & ~1u;
            const unsigned declared =
                (dtype == SQL_TEXT || dtype == SQL_VARYING) ? described->getLength(&st, i) : 0;
            s.type = SQL_VARYING;
            // For example, against a declared VARCHAR(40), a 10-character value gets length 40, so
            // the next call keeps the same shape; a 50-character value gets 50, and the message is
            // rebuilt. Even an empty value gets at least 1.
            s.length = std::max({1u, size, declared});
            // Text goes as Windows-1252 and binary as octets, so the server does not transliterate
            // bytes.
            s.charset = text ? kCharsetWin1252 : kCharsetOctets;
            break;
        }
        }
        return s;
    }

    void bind(const Params& params) {
        call([&](ThrowStatusWrapper& st) {
            const unsigned count = described->getCount(&st);
            // The number of values must equal the placeholders the server counted; otherwise Error
            // names both numbers and the SQL.
            if (unsigned(params.size()) != count)
                throw Error(QStringLiteral("O comando espera %1 parâmetro(s) e recebeu %2: %3")
                                .arg(count)
                                .arg(params.size())
                                .arg(sql));
            std::vector<Slot> wanted(count);
            for (unsigned i = 0; i < count; ++i)
                wanted[i] = slotFor(i, params[int(i)], st);
            // The message is rebuilt only on the first bind or when some slot differs; otherwise
            // the existing message and buffer are reused and only the values are rewritten.
            if (!inMeta || wanted != shape) {
                IMetadataBuilder* b = described->getBuilder(&st);
                try {
                    for (unsigned i = 0; i < count; ++i) {
                        // | 1u marks every parameter as nullable, so the null indicator that write
                        // sets is read by the server.
                        b->setType(&st, i, wanted[i].type | 1u);
                        b->setLength(&st, i, wanted[i].length);
                        b->setScale(&st, i, wanted[i].scale);
                        b->setCharSet(&st, i, wanted[i].charset);
                        if (wanted[i].type == SQL_BLOB) b->setSubType(&st, i, 0);
                    }
                    IMessageMetadata* m = b->getMetadata(&st);
                    b->release();
                    if (inMeta) inMeta->release();
                    inMeta = m;
                } catch (...) {
                    b->release();
                    throw;
                }
                shape = wanted;
                // The buffer is resized to the new message length and zeroed.
                inBuf.assign(inMeta->getMessageLength(&st), 0);
            }
            for (unsigned i = 0; i < count; ++i)
                write(i, params[int(i)], st);
        });
    }

    void write(unsigned i, const Value& v, ThrowStatusWrapper& st) {
        // Offsets come from inMeta, the message actually sent, not from the server's description.
        unsigned char* field = inBuf.data() + inMeta->getOffset(&st, i);
        auto* null = reinterpret_cast<short*>(inBuf.data() + inMeta->getNullOffset(&st, i));
        *null = v.isNull() ? -1 : 0;
        switch (v.type()) {
        case Value::Type::Null:
            break;
        case Value::Type::Integer: {
            const ISC_INT64 x = v.toInt();
            memcpy(field, &x, sizeof x);
            break;
        }
        case Value::Type::Numeric: {
            const ISC_INT64 x = v.toNumeric().value;
            memcpy(field, &x, sizeof x);
            break;
        }
        case Value::Type::Double: {
            const double x = v.toDouble();
            memcpy(field, &x, sizeof x);
            break;
        }
        case Value::Type::Boolean:
            *field = v.toBool() ? 1 : 0;
            break;
        case Value::Type::Date: {
            const ISC_DATE x = toIscDate(v.toDate());
            memcpy(field, &x, sizeof x);
            break;
        }
        case Value::Type::Time: {
            const ISC_TIME x = toIscTime(v.toTime());
            memcpy(field, &x, sizeof x);
            break;
        }
        case Value::Type::Timestamp: {
            const QDateTime dt = v.toDateTime();
            ISC_TIMESTAMP x{toIscDate(dt.date()), toIscTime(dt.time())};
            memcpy(field, &x, sizeof x);
            break;
        }
        case Value::Type::Text:
        case Value::Type::Binary: {
            const QByteArray bytes =
                v.type() == Value::Type::Text ? win1252::encode(v.toString()) : v.toBinary();
            const unsigned short n = static_cast<unsigned short>(bytes.size());
            // VARYING layout: a two-byte length, then that many bytes.
            memcpy(field, &n, sizeof n);
            memcpy(field + sizeof n, bytes.constData(), n);
            break;
        }
        }
    }

    // Reads segments of up to 32 KB until getSegment returns anything other than OK or SEGMENT;
    // the blob is closed on success and released when a call throws.
    QByteArray readBlob(ISC_QUAD id, ThrowStatusWrapper& st) {
        IBlob* blob = tr.connection().attachment()->openBlob(&st, tr.handle(), &id, 0, nullptr);
        QByteArray out;
        char buf[32768];
        try {
            for (;;) {
                unsigned got = 0;
                const int r = blob->getSegment(&st, sizeof buf, buf, &got);
                if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
                    out.append(buf, got);
                else
                    break;
            }
            blob->close(&st);
        } catch (...) {
            blob->release();
            throw;
        }
        return out;
    }

    Value read(unsigned i, ThrowStatusWrapper& st) {
        const Column& col = columns[i];
        const unsigned char* field = outBuf.data() + col.offset;
        short null = 0;
        memcpy(&null, outBuf.data() + col.nullOffset, sizeof null);
        // A nonzero null indicator gives Null, whatever the field bytes hold.
        if (null) return {};
        const unsigned type = col.type;
        const int scale = col.scale;
        // Scale 0 gives Integer; otherwise the negative server scale becomes a positive Numeric
        // scale. For example, INT64 1234 with scale -2 is read as Numeric{1234, 2}, which is
        // 12.34.
        auto integral = [&](qint64 x) -> Value {
            if (scale == 0) return x;
            return Numeric{x, -scale};
        };
        switch (type) {
        case SQL_TEXT: {
            // CHAR takes its full declared length, so its padding is kept.
            const unsigned len = col.length;
            const QByteArrayView bytes(reinterpret_cast<const char*>(field), len);
            // Only the octets charset gives Binary; every other charset is decoded as
            // Windows-1252.
            if (col.charset == kCharsetOctets) return Value::binary(bytes.toByteArray());
            return win1252::decode(bytes);
        }
        case SQL_VARYING: {
            unsigned short len = 0;
            memcpy(&len, field, sizeof len);
            const QByteArrayView bytes(reinterpret_cast<const char*>(field + sizeof len), len);
            if (col.charset == kCharsetOctets) return Value::binary(bytes.toByteArray());
            return win1252::decode(bytes);
        }
        case SQL_SHORT: {
            short x;
            memcpy(&x, field, sizeof x);
            return integral(x);
        }
        case SQL_LONG: {
            ISC_LONG x;
            memcpy(&x, field, sizeof x);
            return integral(x);
        }
        case SQL_INT64: {
            ISC_INT64 x;
            memcpy(&x, field, sizeof x);
            return integral(x);
        }
        case SQL_FLOAT: {
            float x;
            memcpy(&x, field, sizeof x);
            return double(x);
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double x;
            memcpy(&x, field, sizeof x);
            return x;
        }
        case SQL_BOOLEAN:
            return *field != 0;
        case SQL_TYPE_DATE: {
            ISC_DATE x;
            memcpy(&x, field, sizeof x);
            return fromIscDate(x);
        }
        case SQL_TYPE_TIME: {
            ISC_TIME x;
            memcpy(&x, field, sizeof x);
            return fromIscTime(x);
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP x;
            memcpy(&x, field, sizeof x);
            return QDateTime(fromIscDate(x.timestamp_date), fromIscTime(x.timestamp_time));
        }
        case SQL_BLOB: {
            ISC_QUAD id;
            memcpy(&id, field, sizeof id);
            const QByteArray bytes = readBlob(id, st);
            // Subtype 1 is decoded as text; every other subtype comes back as Binary.
            if (col.subType == 1) return win1252::decode(bytes);
            return Value::binary(bytes);
        }
        case SQL_NULL:
            return {};
        default:
            // Any other server type stops the read with an Error naming the type code and the SQL.
            throw Error(
                QStringLiteral("Tipo de coluna não suportado (%1) em %2").arg(type).arg(sql));
        }
    }
};

Query::Query(Transaction& transaction, const QString& sql)
    : d(std::make_unique<Impl>(transaction)) {
    d->sql = sql;
    const QByteArray text = sqlBytes(sql);
    d->call([&](ThrowStatusWrapper& st) {
        // Prepared in the given transaction with metadata fetched at prepare time; the input and
        // output descriptions are kept for bind and read.
        d->stmt = transaction.connection().attachment()->prepare(
            &st, transaction.handle(), text.size(), text.constData(), kDialect,
            IStatement::PREPARE_PREFETCH_METADATA);
        d->described = d->stmt->getInputMetadata(&st);
        d->outMeta = d->stmt->getOutputMetadata(&st);
        d->outBuf.assign(d->outMeta->getMessageLength(&st), 0);
        const unsigned n = d->outMeta->getCount(&st);
        for (unsigned i = 0; i < n; ++i) {
            // Names are the output aliases, so columnIndex finds a column by its AS name.
            d->names << win1252::decode(QByteArrayView(d->outMeta->getAlias(&st, i)));
            Impl::Column c;
            c.offset = d->outMeta->getOffset(&st, i);
            c.nullOffset = d->outMeta->getNullOffset(&st, i);
            // Removing the nullable bit lets the switch in read match on base types only.
            c.type = d->outMeta->getType(&st, i) & ~1u;
            c.length = d->outMeta->getLength(&st, i);
            c.charset = d->outMeta->getCharSet(&st, i);
            c.scale = d->outMeta->getScale(&st, i);
            c.subType = d->outMeta->getSubType(&st, i);
            d->columns.push_back(c);
        }
    });
}

Query::~Query() {
    try {
        // The cursor is closed before the metadata and the statement go; if free fails, the
        // statement is released instead.
        d->closeCursor();
    } catch (...) {
    }
    if (d->inMeta) d->inMeta->release();
    if (d->described) d->described->release();
    if (d->outMeta) d->outMeta->release();
    if (d->stmt) {
        try {
            guarded(d->master, [&](ThrowStatusWrapper& st) { d->stmt->free(&st); });
        } catch (...) {
            d->stmt->release();
        }
    }
}

void Query::open(const Params& params) {
    // Any earlier cursor is closed first, so open can be called again on the same Query with new
    // parameters.
    d->closeCursor();
    d->bind(params);
    d->call([&](ThrowStatusWrapper& st) {
        d->cursor =
            d->stmt->openCursor(&st, d->tr.handle(), d->inMeta, d->inBuf.data(), d->outMeta, 0);
    });
    // row_ stays empty until next() fetches the first row.
    row_.clear();
}

bool Query::next() {
    // Before open(), or after the end of the data, next() returns false without calling the
    // engine.
    if (!d->cursor) return false;
    const bool got = d->call([&](ThrowStatusWrapper& st) {
        // Any result other than RESULT_OK ends the data; the cursor is then closed and the row
        // cleared below.
        if (d->cursor->fetchNext(&st, d->outBuf.data()) != IStatus::RESULT_OK) return false;
        const qsizetype n = qsizetype(d->columns.size());
        // A caller that kept the previous row keeps it: a new list rather
        // than a copy of it to overwrite.
        if (!row_.isDetached() || row_.size() != n) row_ = QList<Value>(n);
        for (qsizetype i = 0; i < n; ++i)
            row_[i] = d->read(unsigned(i), st);
        return true;
    });
    if (!got) {
        d->closeCursor();
        row_.clear();
    }
    return got;
}

void Query::close() {
    d->closeCursor();
    row_.clear();
}

qint64 Query::execute(const Params& params) {
    d->closeCursor();
    d->bind(params);
    return d->call([&](ThrowStatusWrapper& st) {
        // When the statement has output columns, the one output row is read into row_, so value()
        // can read it after execute; the affected record count is returned either way.
        const bool returns = d->outMeta->getCount(&st) > 0;
        d->stmt->execute(&st, d->tr.handle(), d->inMeta, d->inBuf.data(),
                         returns ? d->outMeta : nullptr, returns ? d->outBuf.data() : nullptr);
        row_.clear();
        if (returns) {
            row_ = QList<Value>(qsizetype(d->columns.size()));
            for (qsizetype i = 0; i < row_.size(); ++i)
                row_[i] = d->read(unsigned(i), st);
        }
        return qint64(d->stmt->getAffectedRecords(&st));
    });
}

int Query::columnCount() const {
    return int(d->names.size());
}

QString Query::columnName(int index) const {
    return d->names.value(index);
}

int Query::columnIndex(const QString& name) const {
    // The comparison ignores case and the first matching name wins; -1 when no name matches.
    for (int i = 0; i < d->names.size(); ++i)
        if (d->names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const Value& Query::value(int index) const {
    // value() throws when there is no current row: before next(), after the end of the data, or
    // for an index out of range.
    if (index < 0 || index >= row_.size())
        throw Error(QStringLiteral("Coluna %1 fora da linha atual").arg(index));
    return row_[index];
}

const Value& Query::value(const QString& name) const {
    const int i = columnIndex(name);
    if (i < 0) throw Error(QStringLiteral("Campo não encontrado: %1").arg(name));
    return value(i);
}

// Returns the first column of the first row, or Null when there are no rows; the Query is
// destroyed on return, which closes its cursor.
Value scalar(Transaction& transaction, const QString& sql, const Params& params) {
    Query q(transaction, sql);
    q.open(params);
    if (!q.next()) return {};
    return q.value(0);
}

} // namespace sigap::db
