// SPDX-License-Identifier: MIT
#include "textfile/codec.h"
#include "textfile/cp932_conversion.h"

// Windows-31J through the tables generated from Microsoft's table of the code
// page, one pass over the text into a buffer sized for the longest result.
namespace {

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
        while (end - in >= 2) in = cp932::decodeOneOfTwo(in, out);
        if (in != end)
            in = cp932::decodeOne(in, end, out);
        text.truncate(out - begin);
        return text;
    }

    QByteArray encode(QStringView text) const override {
        QByteArray bytes(qsizetype(cp932::mostEncodedBytes(std::size_t(text.size()))),
                         Qt::Uninitialized);
        char* const begin = bytes.data();
        char* out = begin;
        const char16_t* in = text.utf16();
        const char16_t* const end = in + text.size();
        while (in != end) in = cp932::encodeOne(in, end, out);
        bytes.truncate(out - begin);
        return bytes;
    }
};

}  // namespace

const TextCodec& cp932Codec() {
    static const Cp932Codec codec;
    return codec;
}
