#pragma once

#include "export/validate/Validation.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

// SIGAP files made and edited byte by byte, and the problems a validation
// finds, as the tests compare them.
namespace sigap::test {

// A file in the writer's form: declaration, root, one row element per row
// with one line per tag, CR+LF after every line. Values go in as given
// (already in the code page, already escaped).
inline QByteArray sigapFile(const QByteArray& root, const QList<QByteArray>& tags,
                            const QList<QList<QByteArray>>& rows) {
    QByteArray out = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<" + root + ">\r\n";
    for (const auto& row : rows) {
        out += "<Elem" + root + ">\r\n";
        for (qsizetype i = 0; i < tags.size(); ++i)
            out += "<" + tags[i] + ">" + row.value(i) + "</" + tags[i] + ">\r\n";
        out += "</Elem" + root + ">\r\n";
    }
    return out + "</" + root + ">\r\n";
}

// The span of row `row` (from 1) of a file: from its start tag to the end of
// its end tag's line.
struct Span {
    qsizetype from = -1, to = -1;
};
inline Span rowSpan(const QByteArray& bytes, const QByteArray& root, qsizetype row) {
    const QByteArray open = "<Elem" + root + ">", close = "</Elem" + root + ">\r\n";
    qsizetype at = -1;
    for (qsizetype i = 0; i < row; ++i) {
        at = bytes.indexOf(open, at + 1);
        if (at < 0) return {};
    }
    const qsizetype end = bytes.indexOf(close, at);
    return end < 0 ? Span{} : Span{at, end + close.size()};
}

// Applies `edit` to the text of one row.
template <class Edit>
QByteArray editRow(const QByteArray& bytes, const QByteArray& root, qsizetype row, Edit edit) {
    const Span s = rowSpan(bytes, root, row);
    EXPECT_GE(s.from, 0) << "row " << row << " of " << root.constData();
    if (s.from < 0) return bytes;
    QByteArray text = bytes.mid(s.from, s.to - s.from);
    edit(text);
    return bytes.left(s.from) + text + bytes.mid(s.to);
}

// The value of a tag in a row's text.
inline QByteArray valueIn(const QByteArray& rowText, const QByteArray& tag) {
    const QByteArray open = "<" + tag + ">";
    const qsizetype from = rowText.indexOf(open);
    if (from < 0) return {};
    const qsizetype start = from + open.size();
    return rowText.mid(start, rowText.indexOf("</" + tag + ">", start) - start);
}

inline QByteArray setField(const QByteArray& bytes, const QByteArray& root, qsizetype row,
                           const QByteArray& tag, const QByteArray& value) {
    return editRow(bytes, root, row, [&](QByteArray& text) {
        const QByteArray old = "<" + tag + ">" + valueIn(text, tag) + "</" + tag + ">";
        text.replace(old, "<" + tag + ">" + value + "</" + tag + ">");
    });
}

// The line of a tag, as the writer puts it.
inline QByteArray fieldLine(const QByteArray& rowText, const QByteArray& tag) {
    return "<" + tag + ">" + valueIn(rowText, tag) + "</" + tag + ">\r\n";
}

inline QByteArray removeField(const QByteArray& bytes, const QByteArray& root, qsizetype row,
                              const QByteArray& tag) {
    return editRow(bytes, root, row,
                   [&](QByteArray& text) { text.replace(fieldLine(text, tag), ""); });
}

inline QByteArray swapFields(const QByteArray& bytes, const QByteArray& root, qsizetype row,
                             const QByteArray& first, const QByteArray& second) {
    return editRow(bytes, root, row, [&](QByteArray& text) {
        const QByteArray a = fieldLine(text, first), b = fieldLine(text, second);
        text.replace(a + b, b + a);
    });
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A problem as the tests expect it: where, and a piece of its description.
struct Found {
    QString file;
    qint64 row;
    QString field;
    QString says;

    friend std::ostream& operator<<(std::ostream& os, const Found& f) {
        return os << f.file.toStdString() << " #" << f.row << " " << f.field.toStdString() << ": "
                  << f.says.toStdString();
    }
};

// Every problem of the report matches one expected, in order, and none is left.
inline void expectProblems(const validate::Report& report, const QList<Found>& expected) {
    ASSERT_EQ(report.problems.size(), expected.size()) << [&] {
        std::string all;
        for (const validate::Problem& p : report.problems)
            all += "\n  " + p.file.toStdString() + " #" + std::to_string(p.row) + " " +
                   p.field.toStdString() + ": " + p.description.toStdString();
        return all;
    }();
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const validate::Problem& p = report.problems[i];
        const Found& e = expected[i];
        EXPECT_EQ(p.file.toUpper(), e.file.toUpper()) << e;
        EXPECT_EQ(p.row, e.row) << e << " / " << p.description.toStdString();
        EXPECT_EQ(p.field, e.field) << e << " / " << p.description.toStdString();
        EXPECT_TRUE(p.description.contains(e.says)) << e << " / " << p.description.toStdString();
        EXPECT_FALSE(p.fix.isEmpty()) << e;
    }
}

} // namespace sigap::test
