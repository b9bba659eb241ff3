#pragma once

#include <QLockFile>
#include <QString>

namespace sigap {

// The output folder, held by one run for its whole length: two runs writing
// into the same folder (from two installations) would leave a mix of both. The
// lock is a small file in the folder, removed when the run ends; one left by
// a run that was killed on this computer is taken over.
class FolderLock {
public:
    explicit FolderLock(const QString& folder);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // True when this run holds the folder now.
    bool tryLock();
    // Why the folder could not be taken: who holds it and what to do.
    QString refusal() const;

    // The lock file's name, never one of the SIGAP files.
    static QString fileName();

private:
    QString folder_;
    QLockFile lock_;
};

} // namespace sigap
