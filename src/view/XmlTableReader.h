#pragma once

#include "data/UserPort.h"
#include "view/XmlTable.h"

#include <QFile>
#include <QXmlStreamReader>
#include <memory>
#include <optional>

namespace sigap::view {

// Reads the row elements of an XML file into a table, a piece at a time, so
// that a window can repaint and be stopped between pieces. The row elements
// are the root's children (the ROW elements of a record-set file); a row's
// attributes and the elements inside it without elements of their own are
// its cells, named by tag ("tag (2)" for a tag repeated in the row). Memory
// grows with the distinct texts and four bytes per cell, never with the whole
// file's text.
class XmlTableReader {
public:
    // Opens the file; throws sigap::Error when it cannot be read.
    explicit XmlTableReader(const QString& path);

    // Reads on for about `budgetMs` milliseconds. True while there is more to
    // read. Throws sigap::Error naming the file and the line for a malformed
    // file, an empty one or a read error.
    bool step(int budgetMs = 40);
    bool atEnd() const { return done_; }
    qint64 bytesRead() const { return read_; }
    qint64 bytesTotal() const { return total_; }

    // The table read so far; whole once atEnd().
    const XmlTable& table() const { return table_; }
    XmlTable takeTable() { return std::move(table_); }

private:
    bool feed();
    void onStart();
    void onEnd();
    [[noreturn]] void fail(const QString& why) const;

    QString path_;
    QFile file_;
    QXmlStreamReader xml_;
    XmlTable table_;
    QHash<QString, QString> renamed_;
    qint64 read_ = 0;
    qint64 total_ = 0;
    bool utf8_ = false;
    bool sniffed_ = false;
    bool done_ = false;

    int depth_ = 0;
    bool packet_ = false; // a record-set file: rows are ROWDATA's ROW elements
    int rowDepth_ = 0;    // depth of the row element being read, 0 outside rows
    qsizetype row_ = -1;
    QHash<QString, int> seenInRow_;
    QList<bool> hasChildren_; // per open element inside the row
    QString text_;
};

// True when the start of an XML file says it is UTF-8 (its declaration or a
// byte-order mark); SIGAP files are in the host's code page.
bool isUtf8Xml(const QByteArray& head);

// The whole file at once, with progress and the stop flag of the port (the
// command line and the tests). Empty when the user stopped it.
std::optional<XmlTable> readXmlTable(const QString& path, UserPort& port);

} // namespace sigap::view
