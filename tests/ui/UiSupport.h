#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace sigap::test {

// Runs pending events until the condition holds or the time is up.
inline bool waitFor(const std::function<bool()>& condition, int ms = 1000) {
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        // Outside an event loop deleteLater() waits for this.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return condition();
}

// Acts on the modal window once it is up (exec() does not return before).
inline void whenModal(const std::function<void(QWidget*)>& act) {
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) act(modal);
    });
}

} // namespace sigap::test
