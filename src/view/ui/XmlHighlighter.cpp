/*
 * Colours one line of an XML text document at a time by running three regular expressions over it
 * in turn: tags, then attribute name and value pairs, then processing instructions and comments. A
 * later setFormat call overwrites an earlier one on the same characters, so the third pass wins
 * and a tag-like word inside a comment ends up grey.
 */
#include "view/ui/XmlHighlighter.h"

#include <QRegularExpression>

namespace sigap::view {
namespace {

QTextCharFormat colour(const QColor& c, bool bold = false) {
    QTextCharFormat f;
    f.setForeground(c);
    if (bold) f.setFontWeight(QFont::Bold);
    return f;
}

} // namespace

XmlHighlighter::XmlHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void XmlHighlighter::highlightBlock(const QString& text) {
    // Matches an opening `<name`, a closing `</name`, or an ending `>` or `/>`; the text between
    // tags is never matched and keeps the default format.
    static const QRegularExpression tag(QStringLiteral(R"(</?[\w:.-]+|/?>)"));
    static const QRegularExpression attribute(
        QStringLiteral(R"(([\w:.-]+)\s*=\s*("[^"]*"|'[^']*'))"));
    // The lazy `.*?` stops at the first `?>` or `-->`, so two comments on one line stay apart;
    // each call sees only one block, so a comment that spans lines does not match here.
    static const QRegularExpression special(QStringLiteral(R"(<\?.*?\?>|<!--.*?-->)"));
    // Static, so the formats are built on the first call and shared by every later block.
    static const QTextCharFormat tagFormat = colour(QColor(0, 0, 160), true);
    static const QTextCharFormat nameFormat = colour(QColor(160, 0, 0));
    static const QTextCharFormat valueFormat = colour(QColor(0, 120, 0));
    static const QTextCharFormat specialFormat = colour(QColor(128, 128, 128));

    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        setFormat(int(m.capturedStart()), int(m.capturedLength()), tagFormat);
    }
    for (auto it = attribute.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        setFormat(int(m.capturedStart(1)), int(m.capturedLength(1)), nameFormat);
        setFormat(int(m.capturedStart(2)), int(m.capturedLength(2)), valueFormat);
    }
    for (auto it = special.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        setFormat(int(m.capturedStart()), int(m.capturedLength()), specialFormat);
    }
}

} // namespace sigap::view
