/*
 * Checks a SIGAP file's raw bytes piece by piece, keeping state across feed() calls so that a line
 * end or a UTF-8 sequence split between two pieces is judged whole. finish() must follow the last
 * piece to close what it left open, and take() empties the issue list.
 */
#include "export/validate/ByteScan.h"

#include "data/Win1252.h"

namespace sigap::validate {
namespace {

// The five bytes Windows-1252 does not define.
bool undefinedByte(unsigned char b) {
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

} // namespace

void ByteScanner::issue(ByteIssue::Kind kind, qint64 offset, qint64 line, QByteArray bytes) {
    issues_.append({kind, offset, line, std::move(bytes)});
}

void ByteScanner::bare(qint64& counter, qint64 line) {
    // Bare line feeds and bare carriage returns share one first line: whichever comes first sets
    // it.
    if (bareLf_ + bareCr_ == 0) firstBareLine_ = line;
    ++counter;
}

// A sequence that completes is one UTF-8 character; the undefined bytes it
// held are part of it. One that breaks off was ordinary text after all.
void ByteScanner::closeCandidate(bool complete) {
    if (complete)
        issue(ByteIssue::Utf8, candidateStart_, candidateLine_, candidate_);
    else
        issues_.append(heldBack_);
    heldBack_.clear();
    candidate_.clear();
    need_ = 0;
}

void ByteScanner::feed(QByteArrayView piece, QString& text) {
    text = win1252::decode(piece);
    QChar* out = text.data();
    const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
    const qsizetype n = piece.size();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        const qint64 at = offset_ + i;
        // Holds the last two bytes seen, for endsWithLineBreak(): CR then LF gives 0x0D0A.
        lastTwo_ = quint16((lastTwo_ << 8) | b);
        if (lineStart_) {
            if (b == '\r' || b == '\n')
                blank_.add(line_);
            else if (b == ' ' || b == '\t')
                indented_.add(line_);
        }
        // Only LF starts a new line here, so a byte after a lone CR is not checked as a line
        // start.
        lineStart_ = b == '\n';
        if (need_ > 0) {
            const bool first = candidate_.size() == 1;
            // Only the first continuation byte has the narrowed range; later ones take 0x80 to
            // 0xBF.
            const unsigned char lo = first ? firstMin_ : 0x80, hi = first ? firstMax_ : 0xBF;
            if (b >= lo && b <= hi) {
                candidate_.append(char(b));
                if (undefinedByte(b)) {
                    heldBack_.append({ByteIssue::Undefined, at, line_, QByteArray(1, char(b))});
                    out[i] = u'?';
                }
                if (--need_ == 0) closeCandidate(true);
                continue;
            }
            // The byte that broke the sequence is then judged on its own below, e.g. 80 after E0,
            // which is under A0.
            closeCandidate(false);
        }
        if (b >= 0x20 && b < 0x80) {
            if (afterCr_) bare(bareCr_, line_);
            afterCr_ = false;
            continue;
        }
        if (b == '\n') {
            if (!afterCr_) bare(bareLf_, line_);
            afterCr_ = false;
            ++line_;
            continue;
        }
        // Any other byte after a CR makes that CR bare; in CR CR the first is counted now and the
        // second waits for its follower.
        if (afterCr_) bare(bareCr_, line_);
        afterCr_ = b == '\r';
        if (b == '\r' || b == '\t') continue;
        if (b < 0x20) {
            issue(ByteIssue::Control, at, line_, QByteArray(1, char(b)));
            out[i] = u'?';
        } else if (undefinedByte(b)) {
            issue(ByteIssue::Undefined, at, line_, QByteArray(1, char(b)));
            out[i] = u'?';
        } else if (b >= 0xC2 && b <= 0xF4) {
            // C2..DF lead two-byte sequences, E0..EF three-byte, F0..F4 four-byte: C3 needs one
            // more byte, so C3 A9 becomes one Utf8 issue of two bytes.
            need_ = b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
            // The ranges that keep a sequence from being an overlong or
            // surrogate form, as UTF-8 decoders require.
            firstMin_ = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
            firstMax_ = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
            candidateStart_ = at;
            candidateLine_ = line_;
            candidate_ = QByteArray(1, char(b));
        }
    }
    offset_ += n;
}

void ByteScanner::finish() {
    if (need_ > 0) closeCandidate(false);
    // A CR as the file's last byte has no LF after it.
    if (afterCr_) bare(bareCr_, line_);
    afterCr_ = false;
}

QList<ByteIssue> ByteScanner::take() {
    QList<ByteIssue> out;
    out.swap(issues_);
    return out;
}

} // namespace sigap::validate
