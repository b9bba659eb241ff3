/*
 * Switches a Windows console's output to UTF-8; elsewhere this does nothing.
 */
#include "data/Utf8Console.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace sigap {

void useUtf8Console() {
#ifdef _WIN32
    SetConsoleOutputCP(CP_UTF8);
#endif
}

} // namespace sigap
