#pragma once

#include <QString>
#include <ostream>

// Readable failures for Qt text (and lists of it) in gtest messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
