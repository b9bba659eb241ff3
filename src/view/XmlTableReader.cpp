/*
 * Streams an XML file into an XmlTable in timed slices. The constructor opens the file and takes
 * its size. Each step() pulls parser tokens until its time budget runs out, calling feed() for the
 * next chunk whenever the parser runs dry. onStart() and onEnd() track nesting to find row
 * elements and their leaf children, whose text becomes a cell when the leaf closes. readXmlTable()
 * drives step() to the end, reporting progress and checking for a stop.
 */
#include "view/XmlTableReader.h"

#include "data/Error.h"
#include "data/RegularFile.h"
#include "data/Win1252.h"
#include "view/FileKind.h"

#include <QElapsedTimer>

namespace sigap::view {
namespace {

constexpr qint64 kChunk = 256 * 1024;

} // namespace

bool isUtf8Xml(const QByteArray& head) {
    // Only the first 200 bytes, lowercased, are looked at; the three bytes tested first are the
    // UTF-8 byte-order mark.
    const QByteArray start = head.left(200).toLower();
    return start.startsWith("\xef\xbb\xbf") || start.contains("encoding=\"utf-8\"") ||
           start.contains("encoding='utf-8'");
}

XmlTableReader::XmlTableReader(const QString& path)
    : path_(path), renamed_(renamedColumns(fileKind(path))) {
    // Only a regular file: a FIFO or a device would never end.
    if (const QString why = openRegularFile(file_, path); !why.isEmpty())
        throw Error(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(path, why));
    total_ = file_.size();
    if (total_ == 0) throw Error(QStringLiteral("O arquivo \"%1\" está vazio.").arg(path));
}

void XmlTableReader::fail(const QString& why) const {
    throw Error(QStringLiteral("O arquivo \"%1\" não é um XML válido (linha %2, coluna %3): %4")
                    .arg(path_)
                    .arg(xml_.lineNumber())
                    .arg(xml_.columnNumber())
                    .arg(why));
}

// The next piece of the file for the parser; false at the end of the file.
bool XmlTableReader::feed() {
    const QByteArray bytes = file_.read(kChunk);
    if (bytes.isEmpty()) {
        if (file_.error() != QFileDevice::NoError)
            throw Error(
                QStringLiteral("Erro ao ler o arquivo \"%1\": %2").arg(path_, file_.errorString()));
        return false;
    }
    read_ += bytes.size();
    // SIGAP files declare ISO-8859-1 and hold the host's code page (Windows-
    // 1252, which differs in 0x80-0x9F): read them as that. A file declared
    // UTF-8, or with a byte-order mark, goes to the parser as it is.
    if (!sniffed_) {
        // The encoding is decided from the first chunk only and holds for the whole file.
        sniffed_ = true;
        utf8_ = isUtf8Xml(bytes);
    }
    if (utf8_)
        xml_.addData(bytes);
    else
        xml_.addData(win1252::decode(bytes));
    return true;
}

bool XmlTableReader::step(int budgetMs) {
    if (done_) return false;
    QElapsedTimer timer;
    timer.start();
    // Time is checked before each token, so a step can run over by one token's work; the first
    // call finds the parser empty and feeds it through the Invalid case.
    while (timer.elapsed() < budgetMs) {
        const QXmlStreamReader::TokenType token = xml_.readNext();
        switch (token) {
        case QXmlStreamReader::StartElement:
            onStart();
            break;
        case QXmlStreamReader::EndElement:
            onEnd();
            break;
        case QXmlStreamReader::Characters:
            // Text outside rows is dropped; inside, pieces add up until the element ends.
            if (rowDepth_ > 0) text_ += xml_.text();
            break;
        case QXmlStreamReader::EndDocument:
            done_ = true;
            return false;
        case QXmlStreamReader::Invalid:
            // Running out of data only means the next piece is due.
            if (xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                fail(xml_.errorString());
            if (!feed()) fail(QStringLiteral("o arquivo termina antes do fim do documento"));
            break;
        default:
            break;
        }
    }
    return true;
}

void XmlTableReader::onStart() {
    ++depth_;
    const QString name = xml_.name().toString();
    if (depth_ == 1) {
        // The root's name decides the layout once: with DATAPACKET, rows are ROW elements at depth
        // 3, and otherwise every child of the root is a row.
        packet_ = name == u"DATAPACKET";
        return;
    }
    if (rowDepth_ == 0) {
        const bool isRow = packet_ ? depth_ == 3 && name == u"ROW" : depth_ == 2;
        if (!isRow) return;
        rowDepth_ = depth_;
        row_ = table_.appendRow();
        seenInRow_.clear();
        hasChildren_.clear();
        for (const QXmlStreamAttribute& a : xml_.attributes()) {
            const QString attr = a.name().toString();
            // A record-set row's RowState attribute becomes no cell.
            if (packet_ && attr == u"RowState") continue;
            table_.setCell(row_, table_.addColumn(attr), a.value().toString());
        }
        return;
    }
    // Opening a child marks its parent as not a leaf and clears the text, so the child collects
    // only its own.
    if (!hasChildren_.isEmpty()) hasChildren_.last() = true;
    hasChildren_.append(false);
    text_.clear();
}

void XmlTableReader::onEnd() {
    if (rowDepth_ > 0 && depth_ == rowDepth_) {
        rowDepth_ = 0;
    } else if (rowDepth_ > 0) {
        const bool leaf = !hasChildren_.takeLast();
        if (leaf) {
            QString tag = xml_.name().toString();
            // Renaming comes before counting, so repeats number under the new name; a second "x"
            // in one row becomes "x (2)".
            tag = renamed_.value(tag, tag);
            const int n = ++seenInRow_[tag];
            if (n > 1) tag += QStringLiteral(" (%1)").arg(n);
            table_.setCell(row_, table_.addColumn(tag), text_);
        }
        text_.clear();
    }
    --depth_;
}

std::optional<XmlTable> readXmlTable(const QString& path, UserPort& port) {
    XmlTableReader reader(path);
    for (bool more = true; more;) {
        // The stop is checked before each slice, so a stopped read returns no table at all.
        if (port.stopRequested()) return std::nullopt;
        more = reader.step();
        port.progress(reader.bytesRead(), reader.bytesTotal());
        port.yield();
    }
    return reader.takeTable();
}

} // namespace sigap::view
