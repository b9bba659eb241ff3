#pragma once

// Windows has no such limit: the tests using it are for the other systems.
#ifndef _WIN32

#include <csignal>
#include <sys/resource.h>

namespace sigap::test {

// A disk that fills up: while it lives, no file of this process grows beyond
// `bytes` (writes past it fail instead of raising SIGXFSZ).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        small.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool active() const { return active_; }

private:
    rlimit old_{};
    bool active_ = false;
};

} // namespace sigap::test

#endif
