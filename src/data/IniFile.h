#pragma once

#include <QList>
#include <QString>

namespace sigap {

// An INI file shared with the host suite. Reads like the Windows profile API
// (names ignore case, values trimmed, first occurrence wins) and writes back
// every line it did not change byte for byte: the host owns the file.
class IniFile {
public:
    // A missing file gives an empty IniFile; an unreadable one throws sigap::Error.
    static IniFile load(const QString& path);

    // def only when the key is absent; a present but empty key reads as "".
    QString value(const QString& section, const QString& key, const QString& def = {}) const;
    bool contains(const QString& section, const QString& key) const;
    bool hasSection(const QString& section) const;
    void setValue(const QString& section, const QString& key, const QString& value);

    // Replaces the file whole through a temporary file; on failure throws
    // sigap::Error and the old file stays.
    void save(const QString& path) const;

private:
    struct Line {
        QString text;
        QString eol; // "\r\n", "\n", "\r" or "" for a last line without one
    };

    qsizetype findKey(const QString& section, const QString& key) const;
    void insertLine(qsizetype at, const QString& text);

    QList<Line> lines_;
    QString eol_ = QStringLiteral("\r\n");
    // Saved by an editor as UTF-8 with its byte-order mark: read and written
    // back that way.
    bool utf8WithBom_ = false;
};

} // namespace sigap
