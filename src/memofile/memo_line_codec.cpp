// SPDX-License-Identifier: MIT
#include "memofile/memo_line_codec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "memofile/line_break_escape.h"
#include "textfile/ascii_runs.h"
#include "textfile/cp932_byte_blocks.h"
#include "textfile/cp932_conversion.h"
#include "textfile/cp932_unit_blocks.h"

// The conversion steps of textfile/cp932_conversion.h with the escape around
// them: only a character can start the escape or be a line break, so the
// escape is looked for where a character starts, and the four characters
// \h\f are the four single bytes 5C 68 5C 66. Most of a line goes in the
// code page's blocks (cp932_byte_blocks.h, cp932_unit_blocks.h), which find
// the escape themselves; what they leave goes character by character here.
namespace memofile {

namespace {

// After the blocks, the rest is written in steps of this many units: ASCII
// goes many units at a time, any other step through the table with no
// test of each unit, but for a CR or a surrogate: one test for a step, not
// one for each unit, keeps the branches few in text where Japanese and
// ASCII alternate every few characters.
constexpr std::size_t kBlock = 8;
static_assert(kBlock == 8, "unitsBeforeFlagged looks at eight units");

constexpr char kEscape[] = {'\\', 'h', '\\', 'f'};
constexpr std::size_t kEscapeSize = sizeof kEscape;

// Whether the backslash at `p`, with three bytes after it, starts \h\f.
bool isEscape(const unsigned char* p) {
    return p[1] == 'h' && p[2] == '\\' && p[3] == 'f';
}

// Decodes the character or escape at `in`, which has at least two bytes left.
inline const unsigned char* decodeOne(const unsigned char* in, const unsigned char* end,
                                      char16_t*& out) {
    // A lead byte first: in Japanese text most characters have two bytes.
    if (cp932::isLeadByte(*in))
        return cp932::decodeOneOfTwo(in, out);
    if (*in == '\\' && end - in >= qsizetype(kEscapeSize) && isEscape(in)) {
        *out++ = u'\r';
        *out++ = u'\n';
        return in + kEscapeSize;
    }
    *out++ = cp932::kSingleByte[*in];
    return in + 1;
}

// Encodes the unit at `in` (in < end), or the line break that starts there,
// into `out` in `bytes`, which has room for two bytes a unit left; gives the
// unit after it. A CR LF is written as the escape, and so is a CR without an
// LF after it (a CR would end the line when the file is read): only that
// takes more room, and `bytes` then grows.
inline const char16_t* encodeOne(const char16_t* in, const char16_t* end, char*& out,
                                 QByteArray& bytes) {
    if (*in != u'\r')
        return cp932::encodeOne(in, end, out);
    ++in;
    if (in != end && *in == u'\n') {
        ++in;
    } else {
        const qsizetype used = out - bytes.constData();
        const qsizetype needed =
            used + qsizetype(kEscapeSize + cp932::mostEncodedBytes(std::size_t(end - in)));
        if (needed > bytes.size()) {
            bytes.resize(std::max(needed, bytes.size() + bytes.size() / 2));
            out = bytes.data() + used;
        }
    }
    std::memcpy(out, kEscape, kEscapeSize);
    out += kEscapeSize;
    return in;
}

class MemoLineCodec final : public TextCodec {
public:
    QString decode(QByteArrayView bytes) const override {
        // The escape's four bytes become two units, any other character one
        // unit of one or two bytes: the text is never longer than the bytes.
        QString text(bytes.size(), Qt::Uninitialized);
        char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
        char16_t* out = begin;
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
        const auto* const end = in + bytes.size();
        // ASCII up to a backslash is itself; a run of sixteen and more goes
        // many bytes at a time.
        const auto runEnd = [](std::uint64_t w) {
            return ascii_runs::bytesAbove7F(w) | ascii_runs::bytesEqual(w, '\\');
        };
        cp932::byte_blocks::decodeBlocks<true>(in, end, out);
        // What is left, too short for a block.
        while (end - in >= 2) {
            if (*in > 0x7F || *in == '\\') {
                in = decodeOne(in, end, out);
                continue;
            }
            // ASCII: a run of sixteen and more goes many bytes at a time.
            if (std::size_t(end - in) >= ascii_runs::kStep &&
                (runEnd(ascii_runs::loadWord(in)) | runEnd(ascii_runs::loadWord(in + 8))) == 0) {
                const std::size_t run = ascii_runs::widen(in, std::size_t(end - in), out, runEnd);
                in += run;
                out += run;
                continue;
            }
            *out++ = *in++;
        }
        if (in != end)
            in = cp932::decodeOne(in, end, out);
        cp932::fitDecoded(text, out - begin);
        return text;
    }

    // A CR LF is written as the escape, and so is a CR without an LF after
    // it (a CR would end the line when the file is read).
    QByteArray encode(QStringView text) const override {
        QByteArray bytes;
        encodeAppend(text, bytes);
        return bytes;
    }

    void encodeAppend(QStringView text, QByteArray& bytes) const override {
        // A CR LF takes four bytes, two a unit as any other character; only a
        // lone CR takes more, and the room grows then.
        const qsizetype before = bytes.size();
        bytes.resize(before + qsizetype(cp932::mostEncodedBytes(std::size_t(text.size()))));
        char* out = bytes.data() + before;
        const char16_t* in = text.utf16();
        const char16_t* const end = in + text.size();
        // A CR, and every unit outside ASCII, ends a run of ASCII, which goes
        // many units at a time.
        const auto runEnd = [](std::uint64_t w) {
            return ascii_runs::unitsAbove7F(w) | ascii_runs::unitsEqual(w, u'\r');
        };
        const auto ownWay = [](std::uint64_t w) {
            return ascii_runs::unitsEqual(w, u'\r') | cp932::surrogateUnits(w);
        };
        // Blocks, and unit by unit what they leave.
        while (cp932::unit_blocks::encodeBlocks<true>(in, end, out)) {
            const char16_t* const past = in + cp932::unit_blocks::kTableBlock;
            while (in < past) in = encodeOne(in, end, out, bytes);
        }
        // What is left, too short for a block.
        while (std::size_t(end - in) >= ascii_runs::kStep) {
            if (runEnd(ascii_runs::loadUnits(in)) == 0 &&
                runEnd(ascii_runs::loadUnits(in + 4)) == 0) {
                const std::size_t run = ascii_runs::narrow(in, std::size_t(end - in), out, runEnd,
                                                           ascii_runs::unitsAbove7FOrBelow10);
                in += run;
                out += run;
                continue;
            }
            // Then eight units through the table, up to a CR or a surrogate,
            // which is written on its own.
            const std::size_t plain = cp932::unitsBeforeFlagged(in, ownWay);
            out = cp932::encodeByTable(in, plain, out);
            in += plain;
            if (plain < kBlock)
                in = encodeOne(in, end, out, bytes);
        }
        while (in != end) in = encodeOne(in, end, out, bytes);
        bytes.truncate(out - bytes.constData());
    }
};

// UTF-8 lines are rare (a file another program wrote): the escape in a pass
// of its own after Qt's decoding.
class MemoUtf8LineCodec final : public TextCodec {
public:
    QString decode(QByteArrayView bytes) const override {
        return restoreLineBreaks(utf8Codec().decode(bytes));
    }
    QByteArray encode(QStringView text) const override {
        return utf8Codec().encode(escapeLineBreaks(text.toString()));
    }
};

}  // namespace

const TextCodec& memoLineCodec() {
    static const MemoLineCodec codec;
    return codec;
}

const TextCodec& memoUtf8LineCodec() {
    static const MemoUtf8LineCodec codec;
    return codec;
}

}  // namespace memofile
