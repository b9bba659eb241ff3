#pragma once

#include <QString>

// The forms of a local folder the host and the two systems write.
namespace sigap {

// The separator localSubfolder puts after a name below base: "/" for a base
// written the Unix way, or with "/" only (as Qt writes Windows paths); "\"
// otherwise, as the host writes.
QString localSeparator(const QString& base);

// "C:\..." (or "C:/...") and "\\server\share\...": a folder the Windows
// program can open. On Windows the only folders of this system; a Unix path
// there would land on whatever drive is current.
bool isWindowsFolder(const QString& folder);

} // namespace sigap
