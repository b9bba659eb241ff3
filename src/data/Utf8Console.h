#pragma once

namespace sigap {

// The programs write UTF-8; a Windows console shows it only once told so.
// Nothing to do elsewhere.
void useUtf8Console();

} // namespace sigap
