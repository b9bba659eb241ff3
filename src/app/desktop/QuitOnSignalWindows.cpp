/*
 * Does nothing on Windows: no handlers are installed and received() always returns 0.
 */
#include "QuitOnSignal.h"

#ifdef _WIN32

namespace sigap {

QuitOnSignal::QuitOnSignal(QObject* parent) : QObject(parent) {}

QuitOnSignal::~QuitOnSignal() = default;

int QuitOnSignal::received() const {
    return 0;
}

} // namespace sigap

#endif
