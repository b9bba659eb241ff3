#pragma once

#include <QObject>

class QSocketNotifier;

namespace sigap {

// Ends the event loop on SIGTERM, SIGINT and SIGHUP. The embedded database
// engine takes these signals too and shuts itself down, but leaves the
// program running: without this a session logout would not end it. On
// Windows a window program gets no such signals: the session's end and a
// request to close reach the window as close events, which Qt handles.
class QuitOnSignal : public QObject {
public:
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;
    // The signal that ended the loop, or 0.
    int received() const;

private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace sigap
