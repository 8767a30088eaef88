// SPDX-License-Identifier: MIT
// The settings file's reader on arbitrary bytes: decoded as the program
// decodes them, cut into pairs, every value read as a number. It must end
// without a crash or a hang, fail only by running out of fields, and every
// value the writer can write must come back whole.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/runtime_error.h"
#include "settings/number_reading.h"
#include "settings/settings_fields.h"
#include "textfile/codec.h"

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// What the writer makes of a value, read back as the value of one pair.
void checkWrittenValueComesBack(const QString& value) {
    const QString written = settings::fieldTextFor(value);
    settings::FieldReader reader(QStringLiteral("k,") + written + QStringLiteral("\r\n"));
    require(reader.next() == QStringLiteral("k"));
    const QString back = reader.next();
    require(back == value || (written.isEmpty() && back.isEmpty()));
    require(reader.atEnd());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = cp932Codec().decode(bytes);

    settings::FieldReader fields(text);
    try {
        while (!fields.atEnd()) {
            const QString key = fields.next();
            const QString value = fields.next();
            require(!std::isnan(settings::readNumber(key)));
            require(!std::isnan(settings::readNumber(value)));
            checkWrittenValueComesBack(value);
        }
    } catch (const PastEndOfFile&) {
        // the fields ran out after a key: the file is read as far as it goes
    } catch (const RuntimeError&) {
        require(false);
    }

    // The number reading on the raw text, without the field rules around it.
    require(!std::isnan(settings::readNumber(QString::fromLatin1(bytes))));
    return 0;
}
