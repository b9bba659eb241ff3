#pragma once

#include <QString>
#include <ostream>

// Readable failures for Qt text in the tests' comparisons.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
