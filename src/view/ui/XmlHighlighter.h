#pragma once

#include <QSyntaxHighlighter>

namespace sigap::view {

// Colours of the raw XML: tags, attribute names and values, the declaration
// and comments; the text between tags stays black.
class XmlHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit XmlHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;
};

} // namespace sigap::view
