/*
 * Splits an isql-style script into statements and runs them one at a time. splitScript reads the
 * text one character at a time. It drops line comments, turns block comments into a space and
 * copies quoted text untouched. It cuts a statement wherever the current terminator starts, and a
 * "SET TERM" statement changes that terminator instead of being kept. runScript executes each
 * piece and, on a DbError, rethrows it with the failing statement attached.
 */
#include "data/SqlScript.h"

#include "data/Firebird.h"

#include <QRegularExpression>

namespace sigap::db {

QStringList splitScript(const QString& script) {
    static const QRegularExpression setTerm(QStringLiteral(R"(^\s*SET\s+TERM\s+(\S+)\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    QString term = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;

    // Blank pieces, such as the gap in ";;", produce nothing. "SET TERM ^ ;" ends at ";", so it
    // matches and later statements end at "^". A SET TERM at the very end with no terminator is
    // kept as a statement.
    auto finish = [&](bool atTerminator) {
        const QString stmt = current.trimmed();
        current.clear();
        if (stmt.isEmpty()) return;
        // "SET TERM x" is an isql command, not SQL: it changes our terminator.
        if (auto m = setTerm.match(stmt); m.hasMatch() && atTerminator) {
            term = m.captured(1);
            return;
        }
        out << stmt;
    };

    while (i < n) {
        const QChar c = script[i];
        // The newline itself is kept, so the words on either side of the comment stay apart.
        if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            const qsizetype end = script.indexOf(u'\n', i);
            i = end < 0 ? n : end;
            continue;
        }
        if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            current += u' ';
            continue;
        }
        // A doubled quote ('it''s') stays inside the literal. An unclosed quote takes the rest of
        // the script, and the std::min call keeps the copy within it.
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            current += QStringView(script).mid(i, std::min(j + 1, n) - i);
            i = j + 1;
            continue;
        }
        // Comments and quotes are handled first, so a terminator inside them never splits a
        // statement. A terminator of several characters is matched whole.
        if (QStringView(script).mid(i).startsWith(term)) {
            finish(true);
            i += term.size();
            continue;
        }
        current += c;
        ++i;
    }
    // Trailing text with no terminator is still a statement.
    finish(false);
    return out;
}

void runScript(Connection& connection, const QString& script) {
    for (const QString& stmt : splitScript(script)) {
        try {
            connection.executeImmediate(stmt);
        } catch (const DbError& e) {
            // The engine codes are kept, and only the first 400 characters of the statement are
            // added.
            throw DbError(e.message() + QStringLiteral("\n--- no comando:\n") + stmt.left(400),
                          e.gdsCode(), e.sqlCode());
        }
    }
}

} // namespace sigap::db
