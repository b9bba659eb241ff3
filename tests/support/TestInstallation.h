#pragma once

#include "data/DataModule.h"

#include <QTemporaryDir>
#include <memory>

namespace sigap::test {

// A host installation in a temporary folder: sirca.ini (Unix-form paths) and
// the current year's database created from the host schema, plus a data script.
class TestInstallation {
public:
    explicit TestInstallation(const QString& dataScript = {}, int year = 2011);

    QString dir() const { return dir_.path(); }
    const QString& iniPath() const { return ini_; }
    QString dataFolder() const; // path code "D"
    // A data module connected to the current year's database.
    TDM& dm();
    // Runs statements (one per list item) in one committed transaction.
    void exec(const QStringList& statements);

private:
    QTemporaryDir dir_;
    QString ini_;
    std::unique_ptr<TDM> dm_;
};

} // namespace sigap::test
