// SPDX-License-Identifier: MIT
#include "memofile/memo_encoding.h"

#include "textfile/cp932_validity.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr qsizetype kByteOrderMarkSize = 3;

bool beginsWithMark(QByteArrayView bytes) {
    return bytes.size() >= kByteOrderMarkSize &&
           std::memcmp(bytes.data(), kByteOrderMark, kByteOrderMarkSize) == 0;
}

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Eight bytes at a time while all are ASCII: a memo file is mostly ASCII or
// mostly multi-byte text, and the first is checked at the speed of memory.
qsizetype asciiRun(const unsigned char* p, qsizetype size) {
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080u)
            break;
    }
    while (i < size && p[i] < 0x80) ++i;
    return i;
}

}  // namespace

// The well-formed byte sequences of Unicode's table (3.7 of the standard):
// each lead byte gives the number of bytes that follow it and the range of
// the first of them, which rules out overlong forms, surrogates and code
// points beyond U+10FFFF; the others are continuation bytes. One look-up a
// lead byte keeps the common case, kana and kanji, short.
namespace {

struct LeadByte {
    unsigned char trail = 0;  // 0: no lead byte
    unsigned char low = 0x80, high = 0xBF;
};

constexpr std::array<LeadByte, 256> kLeadBytes = [] {
    std::array<LeadByte, 256> t{};
    for (int b = 0xC2; b <= 0xDF; ++b) t[b] = {1, 0x80, 0xBF};
    for (int b = 0xE0; b <= 0xEF; ++b) t[b] = {2, 0x80, 0xBF};
    t[0xE0].low = 0xA0;   // below: overlong
    t[0xED].high = 0x9F;  // above: surrogates
    for (int b = 0xF0; b <= 0xF4; ++b) t[b] = {3, 0x80, 0xBF};
    t[0xF0].low = 0x90;   // below: overlong
    t[0xF4].high = 0x8F;  // above: beyond U+10FFFF
    return t;
}();

}  // namespace

bool isValidUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            i += asciiRun(p + i, size - i);
            continue;
        }
        const LeadByte& l = kLeadBytes[lead];
        if (l.trail == 0 || size - i <= l.trail)
            return false;
        if (p[i + 1] < l.low || p[i + 1] > l.high)
            return false;
        if (l.trail >= 2 && !isContinuation(p[i + 2]))
            return false;
        if (l.trail == 3 && !isContinuation(p[i + 3]))
            return false;
        i += l.trail + 1;
    }
    return true;
}

namespace {

// Valid UTF-8 `bytes` read as Japanese text would: see memoEncodingOf.
bool readsAsJapaneseUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    bool afterNonAscii = false;
    for (qsizetype i = 0; i < size;) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            if (afterNonAscii && lead >= 0x40 && lead <= 0x7E)
                return false;  // the trail byte of a code page 932 pair
            afterNonAscii = false;
            ++i;
            continue;
        }
        // Two bytes are two half-width kana in code page 932 (ﾎｱ is α);
        // four are beyond what the code page holds.
        if (lead < 0xE0 || lead >= 0xF0)
            return false;
        const char16_t c =
            char16_t(((lead & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F));
        if (!isCodePage932Character(c))
            return false;
        afterNonAscii = true;
        i += 3;
    }
    return true;
}

bool endsLinesInLfAlone(QByteArrayView bytes) {
    return !bytes.contains('\r') && bytes.contains('\n');
}

}  // namespace

MemoEncoding memoEncodingOf(QByteArrayView bytes) {
    if (beginsWithMark(bytes))
        return MemoEncoding::Utf8WithMark;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (asciiRun(p, bytes.size()) == bytes.size())
        return MemoEncoding::CodePage932;  // ASCII reads the same either way
    if (!isValidUtf8(bytes))
        return MemoEncoding::CodePage932;
    // What the program and Windows write, code page 932 with CR LF, must
    // read back: with a CR, or no line end, UTF-8 only where the bytes are
    // no code page 932 or read far better as UTF-8.
    if (endsLinesInLfAlone(bytes) || !isValidCodePage932(bytes) || readsAsJapaneseUtf8(bytes))
        return MemoEncoding::Utf8;
    return MemoEncoding::CodePage932;
}

TextFileReader memoFileLines(QByteArray bytes, const TextCodec& codePage932Lines,
                             const TextCodec& utf8Lines) {
    const LineEnds ends = bytes.contains('\r') ? LineEnds::CrLfOrCr : LineEnds::Lf;
    switch (memoEncodingOf(bytes)) {
        case MemoEncoding::Utf8WithMark:
            bytes.remove(0, kByteOrderMarkSize);
            return TextFileReader::fromBytes(std::move(bytes), utf8Lines, ends);
        case MemoEncoding::Utf8:
            return TextFileReader::fromBytes(std::move(bytes), utf8Lines, ends);
        case MemoEncoding::CodePage932:
            break;
    }
    return TextFileReader::fromBytes(std::move(bytes), codePage932Lines, ends);
}
