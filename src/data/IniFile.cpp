/*
 * Keeps an ini file as a list of lines, each with its own line ending, so that edits change only
 * the lines they touch and save() writes the rest back exactly as read. load() splits the text and
 * records the encoding (UTF-8 with a byte order mark, or Windows-1252) and the first line-break
 * style. Look-ups scan the lines each time, matching section and key names without regard to case.
 * setValue rewrites an existing line or inserts a new one in the section's place, and save() joins
 * the lines and writes them in one piece in the original encoding.
 */
#include "data/IniFile.h"

#include "data/Error.h"
#include "data/SafeFile.h"
#include "data/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sigap {
namespace {

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// "[Name]" gives Name; anything else is not a section header.
bool sectionOf(const QString& line, QString* name) {
    const QStringView t = QStringView(line).trimmed();
    if (!t.startsWith(u'[')) return false;
    // The last ']' closes the name, so "[a]b]" gives "a]b"; "[]" gives an empty name.
    const qsizetype close = t.lastIndexOf(u']');
    if (close < 1) return false;
    *name = t.mid(1, close - 1).trimmed().toString();
    return true;
}

bool isComment(QStringView trimmed) {
    // Comment lines never count as keys, even when they contain '='.
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// Position of the '=' of a "key = value" line, or -1.
qsizetype equalsOf(const QString& line) {
    // Trimmed only for the comment test; the index returned is into the untrimmed line.
    if (isComment(QStringView(line).trimmed())) return -1;
    return line.indexOf(u'=');
}

QStringView keyOf(const QString& line, qsizetype eq) {
    return QStringView(line).left(eq).trimmed();
}

// As GetPrivateProfileString returns it: trimmed, one pair of enclosing quotes removed.
QString valueOf(const QString& line, qsizetype eq) {
    QStringView v = QStringView(line).mid(eq + 1).trimmed();
    // Only a matching pair is removed: "'x'" gives x, while "\"x" stays as it is.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v.toString();
}

void checkText(const QString& text) {
    // A line break would split the entry into extra lines the next time the file is read.
    if (text.contains(u'\r') || text.contains(u'\n'))
        throw Error(QStringLiteral("Quebra de linha não permitida no arquivo de configuração: ") +
                    text);
}

} // namespace

IniFile IniFile::load(const QString& path) {
    IniFile ini;
    if (!QFileInfo::exists(path)) return ini;

    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    // Covers both a failed open and a failed read.
    if (!file.isOpen() || file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Não foi possível ler o arquivo de configuração: ") +
                    QDir::toNativeSeparators(path));

    static constexpr char kBom[] = "\xEF\xBB\xBF";
    // The mark is stripped before decoding and written back by save().
    ini.utf8WithBom_ = bytes.startsWith(kBom);
    const QString text =
        ini.utf8WithBom_ ? QString::fromUtf8(bytes.mid(3)) : win1252::decode(bytes);
    bool styleSeen = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        // CR LF is one break of length 2, and a lone CR or LF is one break each. Mixed endings
        // such as "a\rb\n" are kept line by line.
        const qsizetype eolLength =
            (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
        Line line{text.mid(start, i - start), text.mid(i, eolLength)};
        if (!styleSeen) {
            // The first break's style is used for every inserted line.
            ini.eol_ = line.eol;
            styleSeen = true;
        }
        ini.lines_.append(line);
        i += eolLength - 1;
        start = i + 1;
    }
    // A last line without a break keeps an empty eol.
    if (start < text.size()) ini.lines_.append(Line{text.mid(start), QString()});
    return ini;
}

qsizetype IniFile::findKey(const QString& section, const QString& key) const {
    bool inSection = false;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const QString& text = lines_[i].text;
        QString name;
        if (sectionOf(text, &name)) {
            // Each header of the same name enters the section again, and the first matching key in
            // file order wins. Keys before any header are never found.
            inSection = sameName(name, section);
            continue;
        }
        if (!inSection) continue;
        const qsizetype eq = equalsOf(text);
        if (eq >= 0 && sameName(keyOf(text, eq), key)) return i;
    }
    return -1;
}

QString IniFile::value(const QString& section, const QString& key, const QString& def) const {
    const qsizetype i = findKey(section, key);
    if (i < 0) return def;
    const QString& text = lines_[i].text;
    // The first '=' separates key from value, so a key cannot contain '='.
    return valueOf(text, text.indexOf(u'='));
}

bool IniFile::contains(const QString& section, const QString& key) const {
    return findKey(section, key) >= 0;
}

bool IniFile::hasSection(const QString& section) const {
    QString name;
    for (const Line& line : lines_)
        if (sectionOf(line.text, &name) && sameName(name, section)) return true;
    return false;
}

void IniFile::insertLine(qsizetype at, const QString& text) {
    Line line{text, eol_};
    // A last line without a line break keeps that property after an append.
    if (at == lines_.size() && at > 0 && lines_[at - 1].eol.isEmpty()) {
        lines_[at - 1].eol = eol_;
        line.eol.clear();
    }
    lines_.insert(at, line);
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    checkText(section);
    checkText(key);
    checkText(value);

    const qsizetype found = findKey(section, key);
    if (found >= 0) {
        QString& text = lines_[found].text;
        // Keeps the key, the '=' and the spaces after it, and replaces everything else, trailing
        // comment included: "Ano =  x ; c" becomes "Ano =  y".
        qsizetype keep = text.indexOf(u'=') + 1;
        while (keep < text.size() && text[keep].isSpace())
            ++keep;
        text = text.left(keep) + value;
        return;
    }

    // New entries are written without spaces around '='.
    const QString newLine = key + u'=' + value;
    qsizetype header = -1;
    qsizetype lastKey = -1;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        QString name;
        if (sectionOf(lines_[i].text, &name)) {
            // Only the first occurrence of the section takes new keys; the scan stops at the next
            // header.
            if (header >= 0) break;
            // lastKey starts at the header, so an empty section gets the key right below it, and
            // blank or comment lines after the last key stay below the new one.
            if (sameName(name, section)) header = lastKey = i;
        } else if (header >= 0 && equalsOf(lines_[i].text) >= 0) {
            lastKey = i;
        }
    }
    if (header >= 0) {
        insertLine(lastKey + 1, newLine);
    } else {
        // With no such section, a new one is added at the end of the file.
        insertLine(lines_.size(), u'[' + section + u']');
        insertLine(lines_.size(), newLine);
    }
}

void IniFile::save(const QString& path) const {
    QString text;
    for (const Line& line : lines_)
        text += line.text + line.eol;

    const QByteArray bytes =
        utf8WithBom_ ? QByteArray("\xEF\xBB\xBF") + text.toUtf8() : win1252::encode(text);
    try {
        saveWhole(path, bytes);
    } catch (const Error& e) {
        throw Error(QStringLiteral("Não foi possível gravar o arquivo de configuração: ") +
                    QDir::toNativeSeparators(path) + QStringLiteral(" (") + e.message() + u')');
    }
}

} // namespace sigap
