#pragma once

#include <QString>

namespace sigap {

// The host suite's path codes ("D", "B", "BA", "TD", ...) resolved from sirca.ini
// the way the host resolves them, so both programs find the same files.
class PathResolver {
public:
    explicit PathResolver(QString iniPath);

    // Reads the ini file afresh on every call. Unknown codes give "" (or the
    // shared tables folder for local databases), as in the host. Creates the
    // folders some codes promise; throws sigap::Error when that fails or when a
    // year needed by the code is not a number.
    QString retornaCaminho(const QString& code) const;

    // The database file of the exercise year and of the year before.
    QString currentDatabase() const;
    QString previousDatabase() const;

    const QString& iniPath() const { return iniPath_; }

private:
    QString iniPath_;
};

// base + name + "\", a local folder as the host composes it; "/" instead of
// "\" when base is written the Unix way.
QString localSubfolder(const QString& base, const QString& name);

// False for a folder written for another system (a Windows path on Linux),
// which must not be created here.
bool isFolderOfThisSystem(const QString& folder);

// path cut after its first "SIRCA_8" (any letter case, written back upper
// case); path itself when it has none.
QString sircaRoot(const QString& path);

} // namespace sigap
