// SPDX-License-Identifier: MIT
#include "memofile/memo_line_codec.h"

#include <algorithm>
#include <cstring>

#include "memofile/line_break_escape.h"
#include "textfile/cp932_conversion.h"

// The conversion steps of textfile/cp932_conversion.h with the escape around
// them: only a character can start the escape or be a line break, so the
// escape is looked for where a character starts, and the four characters
// \h\f are the four single bytes 5C 68 5C 66.
namespace memofile {

namespace {

constexpr char kEscape[] = {'\\', 'h', '\\', 'f'};
constexpr std::size_t kEscapeSize = sizeof kEscape;

// Whether the backslash at `p`, with three bytes after it, starts \h\f.
bool isEscape(const unsigned char* p) {
    return p[1] == 'h' && p[2] == '\\' && p[3] == 'f';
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
        while (end - in >= 2) {
            // A lead byte first: in Japanese text most characters have two bytes.
            if (cp932::isLeadByte(*in)) {
                in = cp932::decodeOneOfTwo(in, out);
            } else if (*in == '\\' && end - in >= qsizetype(kEscapeSize) && isEscape(in)) {
                *out++ = u'\r';
                *out++ = u'\n';
                in += kEscapeSize;
            } else {
                *out++ = cp932::kSingleByte[*in++];
            }
        }
        if (in != end)
            in = cp932::decodeOne(in, end, out);
        text.truncate(out - begin);
        return text;
    }

    // A CR LF is written as the escape, and so is a CR without an LF after
    // it (a CR would end the line when the file is read).
    QByteArray encode(QStringView text) const override {
        // A CR LF takes four bytes, two a unit as any other character; only a
        // lone CR takes more, and the room grows then.
        QByteArray bytes(qsizetype(cp932::mostEncodedBytes(std::size_t(text.size()))),
                         Qt::Uninitialized);
        char* out = bytes.data();
        const char16_t* in = text.utf16();
        const char16_t* const end = in + text.size();
        while (in != end) {
            if (*in != u'\r') {
                in = cp932::encodeOne(in, end, out);
                continue;
            }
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
        }
        bytes.truncate(out - bytes.constData());
        return bytes;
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
