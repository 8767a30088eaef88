// SPDX-License-Identifier: MIT
#include <QString>

#include "textfile/codec.h"

namespace {

// Converts text to and from UTF-8 through Qt; malformed bytes decode to replacement characters,
// without an error.
class Utf8Codec final : public TextCodec {
public:
    QByteArray encode(QStringView text) const override { return text.toUtf8(); }
    QString decode(QByteArrayView bytes) const override { return QString::fromUtf8(bytes); }
};

}  // namespace

const TextCodec& utf8Codec() {
    // Static, since readers and writers keep only a reference to it.
    static const Utf8Codec codec;
    return codec;
}
