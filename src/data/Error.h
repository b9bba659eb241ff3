#pragma once

#include <QString>
#include <stdexcept>

namespace sigap {

// The one exception type of the engine. The text is what the user reads, so it
// keeps Unicode; what() gives it as UTF-8 for logs and the command line.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

} // namespace sigap
