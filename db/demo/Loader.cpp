/*
 * Bulk loading for the demo database, with progress reporting. Progress counts every row, reports
 * every thousandth and ends the load when the user asks to stop. Loader builds one insert per
 * table and prepares its query only on first use, inside a transaction opened when needed. It
 * commits every kCommitEvery rows and drops the prepared queries, which belong to that
 * transaction. Without a connection it only counts rows.
 */
#include "db/demo/Loader.h"

#include "data/Amount.h"

namespace sigap::demo {

void Progress::step() {
    ++done_;
    if (done_ % 1000 != 0) return;
    // Capping at total_ - 1 keeps the bar short of full until finish(). With total 3000 and the
    // 3000th row, it shows 2999 of 3000.
    port_.progress(std::min(done_, total_ - 1), total_);
    port_.yield();
    if (port_.stopRequested())
        throw Error(QStringLiteral("Criação da instalação de demonstração interrompida."));
}

void Progress::finish() {
    port_.progress(total_, total_);
}

Loader::Loader(db::Connection* connection, Progress* progress)
    : connection_(connection), progress_(progress) {}

Loader::~Loader() = default;

int Loader::prepare(const QString& table, const QString& columns) {
    // One mark per column, counted by commas: "A, B, C" has two commas, so three marks.
    const qsizetype n = columns.count(u',') + 1;
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    sql_ << QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns, marks.join(u','));
    // An empty slot keeps the handle equal to the index in sql_; the query is made on first
    // insert.
    queries_.emplace_back();
    return int(sql_.size()) - 1;
}

db::Transaction& Loader::transaction() {
    if (!transaction_) transaction_ = std::make_unique<db::Transaction>(*connection_);
    return *transaction_;
}

void Loader::insert(int statement, const db::Params& values) {
    ++rows_;
    if (progress_) progress_->step();
    // In a counting run the row is counted and stepped, then nothing is written.
    if (!connection_) return;
    auto& q = queries_[size_t(statement)];
    if (!q) q = std::make_unique<db::Query>(transaction(), sql_[statement]);
    q->execute(values);
    if (++pending_ >= kCommitEvery) commit();
}

void Loader::execute(const QString& sql) {
    if (!connection_) return;
    // Commits the open batch first, so its rows land before the immediate statement runs.
    commit();
    connection_->executeImmediate(sql);
}

void Loader::commit() {
    if (!connection_ || !transaction_) return;
    // Statements belong to their transaction here: prepare them again in the next one.
    for (auto& q : queries_)
        q.reset();
    transaction_->commit();
    transaction_.reset();
    pending_ = 0;
}

db::Value money(Cents c) {
    return Amount::fromUnits(c * 100);
}

db::Value text(const QString& s) {
    return s.isEmpty() ? db::Value() : db::Value(s);
}

db::Value day(QDate d) {
    return d.isValid() ? db::Value(d) : db::Value();
}

db::Value midnight(QDate d) {
    return d.isValid() ? db::Value(QDateTime(d, QTime(0, 0))) : db::Value();
}

} // namespace sigap::demo
