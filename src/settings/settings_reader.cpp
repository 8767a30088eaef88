// SPDX-License-Identifier: MIT
#include "settings/settings_reader.h"

#include <cfloat>
#include <cmath>

#include "core/failure_policy.h"
#include "settings/number_reading.h"
#include "settings/settings_fields.h"
#include "settings/settings_keys.h"
#include "strip/strip_layout.h"
#include "textfile/text_file.h"

namespace settings {

namespace {

// The file holds six short lines; a larger one is no settings file of ours
// and is not read.
constexpr qint64 kMostSettingsFileBytes = 1024 * 1024;

RuntimeError overflow(const char* what) {
    return RuntimeError(QString::fromLatin1(what));
}

// The nearest 16-bit integer, a half going to the even one.
Int16 toInt16(double number) {
    const double rounded = std::nearbyint(number);
    if (!(rounded >= INT16_MIN && rounded <= INT16_MAX))
        throw overflow("settings value out of the 16-bit range");
    return Int16(static_cast<int16_t>(rounded));
}

// The window takes its values as 32-bit floats.
double toSingle(double number) {
    if (!(std::fabs(number) <= FLT_MAX))
        throw overflow("settings value out of the 32-bit float range");
    return static_cast<double>(static_cast<float>(number));
}

// The window's size before the file said anything.
struct CreatedSize {
    double width, height;
};

// A stored size that would leave a window nobody can use (a file cut short, a
// hand edit) gives way to the size the window was created with: a width or a
// height without a number, or a width too narrow for the button row. Any
// other height is brought into its range by the resize pass.
double usableWidth(const QString& value, const CreatedSize& created) {
    const std::optional<double> number = readNumberIfAny(value);
    const double width = number ? toSingle(*number) : created.width;
    return width < strip::buttonRowRight() ? created.width : width;
}

double usableHeight(const QString& value, const CreatedSize& created) {
    const std::optional<double> number = readNumberIfAny(value);
    return number ? toSingle(*number) : created.height;
}

// Sets one of the window's values and keeps it in `kept` once the window took it.
void setOnWindow(WindowFrame& window, void (WindowFrame::*set)(double), double twips,
                 std::optional<double>& kept) {
    (window.*set)(twips);
    kept = twips;
}

void applyPair(const QString& key, const QString& value, StoredSettings& read, WindowFrame& window,
               const CreatedSize& created) {
    if (key == kKeyFile)
        read.memoPath = value;
    else if (key == kKeyFront)
        read.onTopSwitch = toInt16(readNumber(value));
    else if (key == kKeyTop)
        setOnWindow(window, &WindowFrame::setWindowTop, toSingle(readNumber(value)), read.top);
    else if (key == kKeyLeft)
        setOnWindow(window, &WindowFrame::setWindowLeft, toSingle(readNumber(value)), read.left);
    else if (key == kKeyHeight)
        setOnWindow(window, &WindowFrame::setWindowHeight, usableHeight(value, created),
                    read.height);
    else if (key == kKeyWidth)
        setOnWindow(window, &WindowFrame::setWindowWidth, usableWidth(value, created), read.width);
    // Any other key is passed over.
}

}  // namespace

StoredSettings readSettings(const QString& path, WindowFrame& window) {
    StoredSettings read;
    runGuarded([&] {
        const CreatedSize created{window.windowWidth(), window.windowHeight()};
        TextFileReader file(path, kMostSettingsFileBytes);
        FieldReader fields(file.readRest());
        while (!fields.atEnd()) {
            const QString key = fields.next();
            const QString value = fields.next();
            applyPair(key, value, read, window, created);
        }
    });
    return read;
}

}  // namespace settings
