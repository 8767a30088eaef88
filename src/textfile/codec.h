// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Conversion between the text in memory (UTF-16) and the bytes of a file.
// Neither direction fails: what cannot be converted has a fixed stand-in.
// Encoding looks past a unit only after a CR or a high surrogate: a text cut
// anywhere else encodes as its two parts one after the other, so that a
// writer may encode the pieces of a long line side by side. Both directions
// may run on several threads at once.
class TextCodec {
public:
    virtual ~TextCodec() = default;
    virtual QByteArray encode(QStringView text) const = 0;
    // The bytes of encode(text) added at the end of `bytes`, in the room it
    // has where that is enough: a writer encodes piece after piece into one
    // buffer, whose memory is then allocated and touched once, not again for
    // each piece.
    virtual void encodeAppend(QStringView text, QByteArray& bytes) const { bytes += encode(text); }
    virtual QString decode(QByteArrayView bytes) const = 0;
};

// The files' code page on every platform: Windows-31J (code page 932), so
// that memo and settings files move between systems unchanged.
const TextCodec& cp932Codec();

// UTF-8 both ways, for what other programs write and for the strip's own
// files that must hold every character; bytes that are not UTF-8 decode to
// U+FFFD.
const TextCodec& utf8Codec();
