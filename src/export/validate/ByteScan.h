#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

// The byte form of a SIGAP file: the code page (Windows-1252, declared as
// ISO-8859-1), the characters XML 1.0 allows and CR+LF line ends. A scan goes
// piece by piece through the file, so that a file of any size is read once.
namespace sigap::validate {

struct ByteIssue {
    enum Kind {
        Control,   // a control character XML 1.0 does not allow
        Undefined, // a byte the code page leaves undefined
        Utf8,      // bytes that form a UTF-8 character: the file was saved as UTF-8
    };
    Kind kind;
    qint64 offset; // of the first byte, from the start of the file
    qint64 line;   // from 1
    QByteArray bytes;
};

class ByteScanner {
public:
    // Scans the next piece; `text` receives it decoded, one character per
    // byte, with every character XML would refuse replaced by '?' so that the
    // reading of the markup can go on past it.
    void feed(QByteArrayView piece, QString& text);
    // The end of the file.
    void finish();

    // Issues found so far and not yet taken, in file order.
    QList<ByteIssue> take();

    qint64 bareLineFeeds() const { return bareLf_; }
    qint64 bareCarriageReturns() const { return bareCr_; }
    qint64 firstBareLine() const { return firstBareLine_; } // 0 when none
    // Lines the writer never makes: empty ones, and ones that start with a
    // blank or a tab. Counted, with the first of each (0 when none).
    qint64 blankLines() const { return blank_.count; }
    qint64 firstBlankLine() const { return blank_.first; }
    qint64 indentedLines() const { return indented_.count; }
    qint64 firstIndentedLine() const { return indented_.first; }
    bool endsWithLineBreak() const { return lastTwo_ == 0x0D0A; }
    qint64 size() const { return offset_; }

private:
    void issue(ByteIssue::Kind kind, qint64 offset, qint64 line, QByteArray bytes);
    void bare(qint64& counter, qint64 line);
    void closeCandidate(bool complete);

    struct Lines {
        qint64 count = 0;
        qint64 first = 0;
        void add(qint64 line) {
            if (count++ == 0) first = line;
        }
    };

    QList<ByteIssue> issues_;
    qint64 offset_ = 0;
    qint64 line_ = 1;
    bool lineStart_ = true;
    Lines blank_, indented_;
    bool afterCr_ = false;
    quint16 lastTwo_ = 0;
    qint64 bareLf_ = 0;
    qint64 bareCr_ = 0;
    qint64 firstBareLine_ = 0;

    // A UTF-8 sequence being read: its lead byte's offset, the bytes so far
    // and how many continuation bytes it still needs.
    int need_ = 0;
    qint64 candidateStart_ = 0;
    qint64 candidateLine_ = 0;
    QByteArray candidate_;
    unsigned char firstMin_ = 0x80, firstMax_ = 0xBF;
    QList<ByteIssue> heldBack_; // undefined bytes inside the sequence
};

} // namespace sigap::validate
