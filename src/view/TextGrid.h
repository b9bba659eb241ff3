#pragma once

#include <QString>

namespace sigap::view {

// A table of texts as the viewer shows it and the CSV writes it: the file's
// rows, or the pivot of them.
class TextGrid {
public:
    virtual ~TextGrid() = default;
    virtual int columnCount() const = 0;
    virtual QString header(int column) const = 0;
    virtual qsizetype rowCount() const = 0;
    virtual QString text(qsizetype row, int column) const = 0;
    // A column of amounts: right-aligned, decimal comma in the CSV.
    virtual bool isNumeric(int column) const = 0;
};

} // namespace sigap::view
