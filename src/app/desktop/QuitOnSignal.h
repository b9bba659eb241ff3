#pragma once

#include <QObject>

class QSocketNotifier;

namespace sigap {

// Ends the event loop on SIGTERM, SIGINT and SIGHUP, so that a session
// logout closes the databases as the frame's own "Sair" does. Without it the
// embedded database engine takes the signal and the program stays.
class QuitOnSignal : public QObject {
public:
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;

private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace sigap
