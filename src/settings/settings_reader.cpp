// SPDX-License-Identifier: MIT
#include "settings/settings_reader.h"

#include <unistd.h>

#include <cfloat>
#include <cmath>

#include "core/failure_policy.h"
#include "settings/number_reading.h"
#include "settings/settings_fields.h"
#include "settings/settings_keys.h"
#include "textfile/text_file.h"

namespace settings {

namespace {

// The file holds six short lines; a larger one is no settings file of ours
// and is not read.
constexpr qint64 kMostSettingsFileBytes = 1024 * 1024;

// The nearest 16-bit integer, a half going to the even one.
Int16 toInt16(double number) {
    const double rounded = std::nearbyint(number);
    if (!(rounded >= INT16_MIN && rounded <= INT16_MAX))
        throw RuntimeError(QStringLiteral("settings value out of the 16-bit range"));
    return Int16(static_cast<int16_t>(rounded));
}

// The window takes its values as 32-bit floats.
double toSingle(double number) {
    if (!(std::fabs(number) <= FLT_MAX))
        throw RuntimeError(QStringLiteral("settings value out of the 32-bit float range"));
    return static_cast<double>(static_cast<float>(number));
}

std::optional<double> toSingleIfAny(const std::optional<double>& number) {
    return number ? std::optional<double>(toSingle(*number)) : std::nullopt;
}

SettingsPair twipsPair(SettingsKey key, std::optional<double> twips) {
    SettingsPair pair;
    pair.key = key;
    pair.twips = twips;
    return pair;
}

// The pair of one of the six keys, or nothing for any other key. Throws
// RuntimeError for a value its key cannot take.
std::optional<SettingsPair> readPair(const QString& key, const QString& value) {
    SettingsPair pair;
    if (key == kKeyFile) {
        pair.key = SettingsKey::MemoPath;
        pair.memoPath = value;
        return pair;
    }
    if (key == kKeyFront) {
        pair.key = SettingsKey::OnTopSwitch;
        pair.onTopSwitch = toInt16(readNumber(value));
        return pair;
    }
    if (key == kKeyTop)
        return twipsPair(SettingsKey::Top, toSingle(readNumber(value)));
    if (key == kKeyLeft)
        return twipsPair(SettingsKey::Left, toSingle(readNumber(value)));
    if (key == kKeyHeight)
        return twipsPair(SettingsKey::Height, toSingleIfAny(readNumberIfAny(value)));
    if (key == kKeyWidth)
        return twipsPair(SettingsKey::Width, toSingleIfAny(readNumberIfAny(value)));
    return std::nullopt;
}

}  // namespace

std::vector<SettingsPair> readSettingsText(const QString& text) {
    std::vector<SettingsPair> pairs;
    runGuarded([&] {
        FieldReader fields(text);
        while (!fields.atEnd()) {
            const QString key = fields.next();
            const QString value = fields.next();
            if (std::optional<SettingsPair> pair = readPair(key, value))
                pairs.push_back(std::move(*pair));
        }
    });
    return pairs;
}

// Another user's file is not obeyed: in a folder others may write, it would
// choose the memo file the strip shows.
std::vector<SettingsPair> readSettings(const QString& path) {
    QString text;
    if (!runGuarded([&] {
            TextFileReader file(path, kMostSettingsFileBytes);
            if (file.fileOwner() == ::geteuid())
                text = file.readRest();
        }))
        return {};
    return readSettingsText(text);
}

}  // namespace settings
