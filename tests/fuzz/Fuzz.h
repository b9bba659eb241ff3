#pragma once

#include <QByteArray>
#include <QList>
#include <cstdio>
#include <cstdlib>

// A fuzz target: one function over arbitrary bytes, the seeds it starts from,
// and the words its format is made of (spliced in by the mutations). The
// driver (FuzzMain.cpp) runs it on mutated inputs for a bounded time; with
// clang, the same target links with libFuzzer instead.
namespace sigap::fuzz {

struct Target {
    const char* name;
    void (*run)(const QByteArray& input);
    QList<QByteArray> seeds;
    QList<QByteArray> words;
};

// Defined by each target's file.
const Target& target();

// A broken promise of the code under test: the input is kept by the driver.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

} // namespace sigap::fuzz
