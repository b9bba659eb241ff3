#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

namespace sigap::view {

// The raw text of an XML file, line by line, for the viewer's "Ver XML": the
// file's bytes and where each line starts. A line is decoded only when it is
// shown or searched, so a 15 MB file takes little more than its bytes.
class XmlLines {
public:
    // Reads the file; throws sigap::Error when it cannot.
    static XmlLines read(const QString& path);
    XmlLines() = default;

    int lineCount() const { return int(starts_.size()); }
    // The line without its line end, in the file's encoding (the host's code
    // page unless the file says UTF-8).
    QString line(int index) const;
    // The longest line, in characters (bytes for UTF-8 files).
    int longestLine() const { return longest_; }
    // The first line from `from` on (wrapping to the start) holding `text`,
    // ignoring case; -1 when none.
    int find(const QString& text, int from) const;

private:
    qsizetype end(int index) const;

    QByteArray bytes_;
    std::vector<quint32> starts_;
    int longest_ = 0;
    bool utf8_ = false;
};

// A piece of a line as the viewer colours it.
struct XmlSpan {
    enum Kind { Tag, AttributeName, AttributeValue, Declaration };
    int start;
    int length;
    Kind kind;
};
// The coloured pieces of a line: tag names and brackets, attribute names and
// values, declarations and comments; the rest is plain text.
QList<XmlSpan> xmlSpans(const QString& line);

} // namespace sigap::view
