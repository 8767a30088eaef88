// SPDX-License-Identifier: MIT
#include "textfile/ascii_runs.h"
#include "textfile/codec.h"
#include "textfile/cp932_byte_blocks.h"
#include "textfile/cp932_conversion.h"
#include "textfile/cp932_unit_blocks.h"

// Windows-31J through the tables generated from Microsoft's table of the code
// page, one pass over the text into a buffer sized for the longest result:
// blocks of 64 bytes or units (cp932_byte_blocks.h, cp932_unit_blocks.h),
// then what is too short for a block, runs of ASCII many at a time and every
// other character through the tables.
namespace {

// After the blocks, the rest is written in steps of this many units: ASCII
// goes many units at a time, any other step through the table with no
// test of each unit, but for a surrogate: one test for a step, not one for
// each unit, keeps the branches few in text where Japanese and ASCII
// alternate every few characters.
constexpr std::size_t kBlock = 8;
static_assert(kBlock == 8, "unitsBeforeFlagged looks at eight units");

class Cp932Codec final : public TextCodec {
public:
    QString decode(QByteArrayView bytes) const override {
        // Every character of the code page takes one or two bytes and is one
        // UTF-16 unit, and so is every stand-in: the text is never longer.
        QString text(bytes.size(), Qt::Uninitialized);
        char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
        char16_t* out = begin;
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
        const auto* const end = in + bytes.size();
        cp932::byte_blocks::decodeBlocks<false>(in, end, out);
        // What is left, too short for a block.
        while (end - in >= 2) {
            if (*in > 0x7F) {
                in = cp932::decodeOneOfTwo(in, out);
                continue;
            }
            // ASCII: a run of sixteen and more goes many bytes at a time.
            if (std::size_t(end - in) >= ascii_runs::kStep &&
                ascii_runs::bytesAbove7F(ascii_runs::loadWord(in)) == 0) {
                const std::size_t run =
                    ascii_runs::widen(in, std::size_t(end - in), out, ascii_runs::bytesAbove7F);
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

    QByteArray encode(QStringView text) const override {
        QByteArray bytes;
        encodeAppend(text, bytes);
        return bytes;
    }

    void encodeAppend(QStringView text, QByteArray& bytes) const override {
        const qsizetype before = bytes.size();
        bytes.resize(before + qsizetype(cp932::mostEncodedBytes(std::size_t(text.size()))));
        char* const begin = bytes.data() + before;
        char* out = begin;
        const char16_t* in = text.utf16();
        const char16_t* const end = in + text.size();
        // Blocks, and unit by unit what they leave.
        while (cp932::unit_blocks::encodeBlocks<false>(in, end, out)) {
            const char16_t* const past = in + cp932::unit_blocks::kTableBlock;
            while (in < past) in = cp932::encodeOne(in, end, out);
        }
        // What is left, too short for a block.
        while (std::size_t(end - in) >= ascii_runs::kStep) {
            if (ascii_runs::unitsAbove7F(ascii_runs::loadUnits(in) |
                                         ascii_runs::loadUnits(in + 4)) == 0) {
                const std::size_t run =
                    ascii_runs::narrow(in, std::size_t(end - in), out, ascii_runs::unitsAbove7F);
                in += run;
                out += run;
                continue;
            }
            // Then eight units through the table, up to a surrogate, which
            // is written on its own.
            const std::size_t plain = cp932::unitsBeforeFlagged(in, cp932::surrogateUnits);
            out = cp932::encodeByTable(in, plain, out);
            in += plain;
            if (plain < kBlock)
                in = cp932::encodeOne(in, end, out);
        }
        while (in != end) in = cp932::encodeOne(in, end, out);
        bytes.truncate(before + (out - begin));
    }
};

}  // namespace

const TextCodec& cp932Codec() {
    static const Cp932Codec codec;
    return codec;
}
