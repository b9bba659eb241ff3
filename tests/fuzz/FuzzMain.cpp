// The fuzz driver without libFuzzer: seeds, then random mutations of them
// (bit flips, byte changes, cuts, repeats, splices and words of the format)
// for a bounded time. An input that crashes the target, or breaks one of its
// promises, is written to a file and the driver fails; that file given back
// on the command line replays it. Run as:
//     fuzz_x [--seconds N] [--seed S] [FILE...]
#include "Fuzz.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

using sigap::fuzz::target;

namespace {

// The input being run, for the crash handler: raw pointers only, no
// allocation once the handler runs.
const char* g_input = nullptr;
qsizetype g_inputSize = 0;
char g_crashFile[256] = "crash.bin";

extern "C" void onCrash(int signal) {
    const int fd = ::open(g_crashFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        [[maybe_unused]] ssize_t n = ::write(fd, g_input, size_t(g_inputSize));
        ::close(fd);
    }
    const char note[] = "fuzz: the input that failed is in ";
    [[maybe_unused]] ssize_t n = ::write(2, note, sizeof note - 1);
    n = ::write(2, g_crashFile, strlen(g_crashFile));
    n = ::write(2, "\n", 1);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void runOne(const QByteArray& input) {
    g_input = input.constData();
    g_inputSize = input.size();
    target().run(input);
}

class Mutator {
public:
    explicit Mutator(unsigned seed) : random_(seed) {}

    QByteArray mutate(QByteArray in, const QList<QByteArray>& pool) {
        const int steps = 1 + int(pick(4));
        for (int i = 0; i < steps; ++i)
            step(in, pool);
        if (in.size() > kMaxSize) in.truncate(kMaxSize);
        return in;
    }

private:
    static constexpr qsizetype kMaxSize = 4096;

    quint64 pick(quint64 n) {
        return n == 0 ? 0 : std::uniform_int_distribution<quint64>(0, n - 1)(random_);
    }
    qsizetype at(const QByteArray& in) { return qsizetype(pick(quint64(in.size()) + 1)); }

    void step(QByteArray& in, const QList<QByteArray>& pool) {
        static const char interesting[] = {
            0,          1,          9,          10,         13,         31,         32,
            '"',        '&',        '<',        '>',        '=',        '[',        ']',
            ';',        '\\',       '/',        '.',        ',',        '-',        0x7f,
            char(0x80), char(0xc3), char(0xe9), char(0xef), char(0xbb), char(0xbf), char(0xff)};
        const auto& words = target().words;
        switch (pick(9)) {
        case 0: // flip a bit
            if (!in.isEmpty()) in[at(in) % in.size()] ^= char(1 << pick(8));
            break;
        case 1: // an interesting byte
            if (!in.isEmpty()) in[at(in) % in.size()] = interesting[pick(sizeof interesting)];
            break;
        case 2: // insert one
            in.insert(at(in), interesting[pick(sizeof interesting)]);
            break;
        case 3: { // cut a piece
            if (in.isEmpty()) break;
            const qsizetype from = at(in) % in.size();
            in.remove(from, qsizetype(pick(quint64(in.size() - from)) + 1));
            break;
        }
        case 4: { // repeat a piece
            if (in.isEmpty()) break;
            const qsizetype from = at(in) % in.size();
            const QByteArray piece = in.mid(from, qsizetype(pick(64)) + 1);
            in.insert(at(in), piece);
            break;
        }
        case 5: // a word of the format
            if (!words.isEmpty()) in.insert(at(in), words[qsizetype(pick(quint64(words.size())))]);
            break;
        case 6: { // splice with another input
            if (pool.isEmpty()) break;
            const QByteArray& other = pool[qsizetype(pick(quint64(pool.size())))];
            in = in.left(at(in)) + other.mid(at(other));
            break;
        }
        case 7: // a random byte
            if (!in.isEmpty()) in[at(in) % in.size()] = char(pick(256));
            break;
        default: // truncate
            in.truncate(at(in));
            break;
        }
    }

    std::mt19937_64 random_;
};

} // namespace

int main(int argc, char** argv) {
    double seconds = 3;
    unsigned seed = std::random_device{}();
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = QByteArray(argv[++i]).toDouble();
        else if (qstrcmp(argv[i], "--seed") == 0 && i + 1 < argc)
            seed = QByteArray(argv[++i]).toUInt();
        else
            files << QString::fromLocal8Bit(argv[i]);
    }
    std::snprintf(g_crashFile, sizeof g_crashFile, "crash-%s-%u.bin", target().name, seed);
    for (const int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(s, onCrash);

    // Replay: the given inputs only.
    if (!files.isEmpty()) {
        for (const QString& name : files) {
            QFile f(name);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "fuzz: %s não pode ser lido\n", qPrintable(name));
                return 2;
            }
            runOne(f.readAll());
        }
        std::printf("%s: %lld entradas repetidas sem falha\n", target().name,
                    static_cast<long long>(files.size()));
        return 0;
    }

    std::printf("%s: semente %u, %.1f s\n", target().name, seed, seconds);
    std::fflush(stdout);
    QList<QByteArray> pool = target().seeds;
    for (const QByteArray& s : pool)
        runOne(s);
    Mutator mutator(seed);
    std::mt19937 choose(seed);
    QElapsedTimer clock;
    clock.start();
    qint64 runs = 0;
    while (clock.elapsed() < qint64(seconds * 1000)) {
        const QByteArray& base = pool[qsizetype(choose() % quint32(pool.size()))];
        const QByteArray input = mutator.mutate(base, pool);
        runOne(input);
        ++runs;
        // Keep some of the mutants as bases: deeper inputs without coverage data.
        if (runs % 64 == 0 && pool.size() < 512) pool.append(input);
    }
    std::printf("%s: %lld entradas sem falha\n", target().name, static_cast<long long>(runs));
    return 0;
}
