// SPDX-License-Identifier: MIT
#include <QString>
#include <QStringDecoder>

#include "textfile/codec.h"

namespace {

// A U+FEFF at the start of what is decoded is text like any other: a
// snippet may begin with one, and each line is decoded on its own. (A file's
// own byte-order mark is taken off before its lines are read.)
class Utf8Codec final : public TextCodec {
public:
    QByteArray encode(QStringView text) const override { return text.toUtf8(); }
    QString decode(QByteArrayView bytes) const override {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                         QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(bytes);
    }
};

}  // namespace

const TextCodec& utf8Codec() {
    // Static, since readers and writers keep only a reference to it.
    static const Utf8Codec codec;
    return codec;
}
