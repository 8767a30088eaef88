// SPDX-License-Identifier: MIT
// The settings file's reader on arbitrary bytes: decoded as the program
// decodes them, cut into pairs, every value read as a number. It must end
// without a crash or a hang, fail only by running out of fields, and every
// value the writer can write must come back whole. The reading into the
// six keys' pairs gives no more pairs than the text has, each value one its
// key can take: a finite 32-bit float for a place, and for a size too when
// it has one.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/runtime_error.h"
#include "settings/number_reading.h"
#include "settings/settings_fields.h"
#include "settings/settings_reader.h"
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

// Every pair the reading gives holds a value its key can take.
void checkPairs(const QString& text) {
    const std::vector<settings::SettingsPair> pairs = settings::readSettingsText(text);
    require(qsizetype(pairs.size()) <= text.size() / 2 + 1);
    for (const settings::SettingsPair& pair : pairs) {
        using settings::SettingsKey;
        const bool place = pair.key == SettingsKey::Top || pair.key == SettingsKey::Left;
        const bool size = pair.key == SettingsKey::Height || pair.key == SettingsKey::Width;
        require(place ? pair.twips.has_value() : size || !pair.twips);
        if (pair.twips)
            require(std::fabs(*pair.twips) <= FLT_MAX && double(float(*pair.twips)) == *pair.twips);
        if (pair.key != SettingsKey::MemoPath)
            require(pair.memoPath.isEmpty());
    }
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

    checkPairs(text);

    // The number reading on the raw text, without the field rules around it.
    require(!std::isnan(settings::readNumber(QString::fromLatin1(bytes))));
    return 0;
}
