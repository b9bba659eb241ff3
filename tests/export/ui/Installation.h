#pragma once

#include "data/DataModule.h"

#include <QTemporaryDir>
#include <memory>

namespace sigap::test {

// A host installation for the export window: sirca.ini, the exercise's
// database with the host schema and a data script, and a connected TDM.
class WindowInstallation {
public:
    explicit WindowInstallation(const QString& dataScript, int year = 2011);

    QString dir() const { return dir_.path(); }
    QString iniPath() const { return dir_.filePath(QStringLiteral("sirca.ini")); }
    QString dataFolder() const { return dm_->paths().retornaCaminho(QStringLiteral("D")); }
    TDM& dm() { return *dm_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<TDM> dm_;
};

} // namespace sigap::test
