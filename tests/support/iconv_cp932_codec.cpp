// SPDX-License-Identifier: MIT
#include <QSysInfo>
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "core/runtime_error.h"
#include "support/cp932_reference.h"
#include "support/iconv_converter.h"
#include "support/iconv_cp932_codec.h"

// The program's earlier code page 932 codec, kept for the tests as the other
// opinion on what each byte sequence and character is: Windows-31J through
// glibc's "CP932" tables. Those agree with Windows on
// every byte sequence except five single bytes that glibc leaves unmapped and
// Windows maps to U+0080 and U+F8F0..U+F8F3; they are mapped here both ways.
// What glibc refuses is handled one unit at a time, the way Windows does:
// decoding puts the code page's default character U+30FB in place of a bad
// byte (or of a lead and trail byte pair that has no character), encoding
// writes a character that the code page has no form of as the bytes of its
// best fit in Microsoft's table (e-acute as "e", read from the tests' copy) and as one "?" where
// the table has none; what Windows writes as "?" but glibc would convert reaches iconv as "?"
// already (see widenBlock). Runs without errors go through iconv in one call.
//
// The conversions run between CP932 and "WCHAR_T", glibc's own UCS-4, which
// is a single conversion step: with UTF-16 on the other side glibc converts
// ahead into a buffer of its own and throws that work away at each error,
// which makes a text full of unencodable characters cost far more than its
// length. The UTF-16 side is converted here, a block at a time.
namespace {

constexpr const char* kUcs4 = "WCHAR_T";
constexpr const char* kCp932 = "CP932";
static_assert(sizeof(wchar_t) == sizeof(char32_t), "glibc's WCHAR_T is UCS-4");

constexpr char32_t kDefaultChar = U'\u30FB';
constexpr char kUnencodable = '?';

// Code points per block between the UTF-16 text and iconv.
constexpr std::size_t kBlock = 8192;
// Bytes given to iconv at a time: at least kBlock characters, as none takes more than two.
constexpr std::size_t kBlockInput = 2 * kBlock;

// Characters that glibc converts and Windows writes as "?": glibc writes
// them as the bytes that Windows reads as U+2015, U+2225, U+007E, U+FF0D and
// U+FF5E in turn. Sorted.
constexpr char16_t kGlibcOnlyChars[] = {u'\u2014', u'\u2016', u'\u203E', u'\u2212', u'\u301C'};

struct WindowsOnlyByte {
    unsigned char byte;
    char32_t ch;
};
constexpr WindowsOnlyByte kWindowsOnlyBytes[] = {
    {0x80, U'\u0080'}, {0xA0, U'\uF8F0'}, {0xFD, U'\uF8F1'}, {0xFE, U'\uF8F2'}, {0xFF, U'\uF8F3'},
};

bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool isTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// iconv descriptors keep no state between calls here, but may not be shared
// between threads: each thread opens its pair once and keeps it.
struct ThreadConverters {
    IconvConverter decoder{kUcs4, kCp932};
    IconvConverter encoder{kCp932, kUcs4};
};
ThreadConverters& converters() {
    thread_local ThreadConverters c;
    return c;
}

// The character that a byte sequence iconv refused stands for, and how many
// bytes of it that takes.
std::pair<char32_t, std::size_t> decodeRefused(const char* in, std::size_t left) {
    const auto b = static_cast<unsigned char>(in[0]);
    for (const WindowsOnlyByte& w : kWindowsOnlyBytes)
        if (w.byte == b)
            return {w.ch, 1};
    if (isLeadByte(b) && left >= 2 && isTrailByte(static_cast<unsigned char>(in[1])))
        return {kDefaultChar, 2};  // a well-formed pair without a character is one character
    return {kDefaultChar, 1};
}

// Writes the bytes of a character that iconv refused at `out`: its
// Windows-only byte, its best fit, or "?"; returns how many (one or two).
std::size_t encodeRefused(char32_t ch, char* out) {
    for (const WindowsOnlyByte& w : kWindowsOnlyBytes)
        if (w.ch == ch) {
            *out = static_cast<char>(w.byte);
            return 1;
        }
    static const Cp932Reference table = Cp932Reference::read();
    if (!table.error.isEmpty())
        throw RuntimeError(table.error);
    static const QVector<char16_t> bestFits = table.bestFitCharacters();
    if (ch > 0xFFFF || !bestFits.contains(char16_t(ch))) {
        *out = kUnencodable;
        return 1;
    }
    const QByteArray fit = table.written.value(char16_t(ch));
    std::memcpy(out, fit.constData(), std::size_t(fit.size()));
    return std::size_t(fit.size());
}

bool isGlibcOnly(char16_t u) {
    return u >= std::begin(kGlibcOnlyChars)[0] && u <= std::end(kGlibcOnlyChars)[-1] &&
           std::find(std::begin(kGlibcOnlyChars), std::end(kGlibcOnlyChars), u) !=
               std::end(kGlibcOnlyChars);
}

// Appends code points as UTF-16 at `out`, which has room for them.
QChar* appendUtf16(QChar* out, const char32_t* begin, const char32_t* end) {
    for (const char32_t* p = begin; p != end; ++p) {
        if (QChar::requiresSurrogates(*p)) {
            *out++ = QChar(QChar::highSurrogate(*p));
            *out++ = QChar(QChar::lowSurrogate(*p));
        } else {
            *out++ = QChar(char16_t(*p));
        }
    }
    return out;
}

// Up to kBlock code points of `text` from `pos` on, for iconv to encode.
// What Windows writes as "?" whatever glibc makes of it goes in as "?"
// itself: a surrogate pair (a character beyond the Basic Multilingual Plane,
// where glibc would drop the tag characters U+E0000..U+E007F without a
// trace), a lone surrogate, and a character that glibc alone converts.
std::size_t widenBlock(QStringView text, qsizetype& pos, char32_t* out) {
    std::size_t n = 0;
    const qsizetype size = text.size();
    while (n < kBlock && pos < size) {
        const char16_t u = text[pos].unicode();
        ++pos;
        if (QChar::isHighSurrogate(u) && pos < size && QChar::isLowSurrogate(text[pos].unicode()))
            ++pos;  // the pair is one character
        out[n++] = QChar::isSurrogate(u) || isGlibcOnly(u) ? U'?' : char32_t(u);
    }
    return n;
}

class IconvCp932Codec final : public TextCodec {
public:
    QString decode(QByteArrayView bytes) const override {
        // Every character of the code page takes one or two bytes and is one
        // UTF-16 unit, and so is every stand-in: the text is never longer.
        QString text(bytes.size(), Qt::Uninitialized);
        QChar* out = text.data();
        std::array<char32_t, kBlock> block;
        const char* in = bytes.data();
        std::size_t inLeft = static_cast<std::size_t>(bytes.size());
        IconvConverter& decoder = converters().decoder;
        while (inLeft > 0) {
            char* blockOut = reinterpret_cast<char*>(block.data());
            std::size_t blockLeft = sizeof block;
            // No more input than one block of output can take: each call then
            // costs what it converts, also where the caller looks at all the
            // input it is given (a sanitizer's iconv does, at every call).
            const std::size_t given = std::min(inLeft, kBlockInput);
            std::size_t givenLeft = given;
            const IconvConverter::Stop stop = decoder.convert(in, givenLeft, blockOut, blockLeft);
            const bool cut = given < inLeft;
            inLeft -= given - givenLeft;
            out = appendUtf16(out, block.data(), reinterpret_cast<char32_t*>(blockOut));
            // The part holds at least a block's worth of characters, so the block
            // fills before a character is cut; were one cut all the same, the
            // next call would read it whole.
            if (stop == IconvConverter::Stop::BadInput ||
                (stop == IconvConverter::Stop::TruncatedInput && !cut)) {
                const auto [ch, used] = decodeRefused(in, inLeft);
                out = appendUtf16(out, &ch, &ch + 1);
                in += used;
                inLeft -= used;
            }
        }
        text.truncate(out - text.constData());
        return text;
    }

    QByteArray encode(QStringView text) const override {
        QByteArray bytes(text.size() * 2, Qt::Uninitialized);  // at most two bytes a unit
        char* out = bytes.data();
        std::size_t outLeft = static_cast<std::size_t>(bytes.size());
        std::array<char32_t, kBlock> block;
        IconvConverter& encoder = converters().encoder;
        qsizetype pos = 0;
        while (pos < text.size()) {
            const std::size_t count = widenBlock(text, pos, block.data());
            const char* in = reinterpret_cast<const char*>(block.data());
            std::size_t inLeft = count * sizeof(char32_t);
            while (inLeft > 0) {
                const IconvConverter::Stop stop = encoder.convert(in, inLeft, out, outLeft);
                if (stop == IconvConverter::Stop::Done)
                    break;
                if (stop == IconvConverter::Stop::OutputFull)
                    throw RuntimeError(QStringLiteral("encoding overran"));
                char32_t ch;
                std::memcpy(&ch, in, sizeof ch);
                // One unit gives at most two bytes, so the room is there.
                const std::size_t written = encodeRefused(ch, out);
                out += written;
                outLeft -= written;
                in += sizeof ch;
                inLeft -= sizeof ch;
            }
        }
        bytes.truncate(out - bytes.constData());
        return bytes;
    }
};

}  // namespace

const TextCodec& iconvCp932Codec() {
    static const IconvCp932Codec codec;
    return codec;
}
