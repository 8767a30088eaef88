// SPDX-License-Identifier: MIT
// The code page 932 codec on any bytes, and on any UTF-16 text made of the
// same bytes: neither direction fails, a conversion in one go equals the same
// conversion piece by piece, and what was converted once is stable.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "textfile/codec.h"

namespace {

bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool isTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

void checkDecoding(const TextCodec& codec, QByteArrayView bytes) {
    const QString text = codec.decode(bytes);
    FUZZ_CHECK(text.size() <= bytes.size());

    // Each character on its own: a lead byte with a trail byte, or one byte.
    QString pieceByPiece;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const qsizetype n = isLeadByte(b) && i + 1 < bytes.size() &&
                                    isTrailByte(static_cast<unsigned char>(bytes[i + 1]))
                                ? 2
                                : 1;
        const QString one = codec.decode(bytes.sliced(i, n));
        FUZZ_CHECK(one.size() == 1);
        pieceByPiece += one;
        i += n;
    }
    FUZZ_CHECK(pieceByPiece == text);

    // Every character a file can hold has a form that reads back as itself.
    FUZZ_CHECK(codec.decode(codec.encode(text)) == text);
}

void checkEncoding(const TextCodec& codec, QStringView text) {
    const QByteArray bytes = codec.encode(text);
    FUZZ_CHECK(bytes.size() <= 2 * text.size());

    QByteArray pieceByPiece;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        const QByteArray one = codec.encode(text.sliced(i, n));
        FUZZ_CHECK(one.size() == 1 || one.size() == 2);
        pieceByPiece += one;
        i += n;
    }
    FUZZ_CHECK(pieceByPiece == bytes);

    // What was written once is written the same way again after reading.
    FUZZ_CHECK(codec.encode(codec.decode(bytes)) == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const TextCodec& codec = cp932Codec();
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkDecoding(codec, bytes);
    checkEncoding(codec, QStringView(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2)));
    return 0;
}
