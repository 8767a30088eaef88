#include "textfile/memo_encoding.h"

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

class Utf8Codec final : public TextCodec {
public:
    QByteArray encode(QStringView text) const override { return text.toUtf8(); }
    QString decode(QByteArrayView bytes) const override { return QString::fromUtf8(bytes); }
};

}  // namespace

// The well-formed byte sequences of Unicode's table (3.7 of the standard):
// the second byte's range depends on the lead byte, which rules out overlong
// forms, surrogates and code points beyond U+10FFFF.
bool isValidUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        i += asciiRun(p + i, size - i);
        if (i >= size)
            break;
        const unsigned char lead = p[i];
        int trail;
        unsigned char low = 0x80, high = 0xBF;  // the second byte's range
        if (lead >= 0xC2 && lead <= 0xDF) {
            trail = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trail = 2;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trail = 3;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (size - i <= trail)
            return false;
        if (p[i + 1] < low || p[i + 1] > high)
            return false;
        for (int k = 2; k <= trail; ++k)
            if (!isContinuation(p[i + k]))
                return false;
        i += trail + 1;
    }
    return true;
}

MemoEncoding memoEncodingOf(QByteArrayView bytes) {
    if (beginsWithMark(bytes))
        return MemoEncoding::Utf8WithMark;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (asciiRun(p, bytes.size()) == bytes.size())
        return MemoEncoding::CodePage932;  // ASCII reads the same either way
    return isValidUtf8(bytes) ? MemoEncoding::Utf8 : MemoEncoding::CodePage932;
}

const TextCodec& utf8Codec() {
    static const Utf8Codec codec;
    return codec;
}

TextFileReader memoFileLines(QByteArray bytes) {
    switch (memoEncodingOf(bytes)) {
        case MemoEncoding::Utf8WithMark:
            bytes.remove(0, kByteOrderMarkSize);
            return TextFileReader::fromBytes(std::move(bytes), utf8Codec());
        case MemoEncoding::Utf8:
            return TextFileReader::fromBytes(std::move(bytes), utf8Codec());
        case MemoEncoding::CodePage932:
            break;
    }
    return TextFileReader::fromBytes(std::move(bytes), cp932Codec());
}
