#include "settings/settings_reader.h"

#include <cfloat>
#include <cmath>

#include "core/failure_policy.h"
#include "settings/number_reading.h"
#include "settings/settings_fields.h"
#include "settings/settings_keys.h"
#include "textfile/text_file.h"

namespace settings {

namespace {

RuntimeError overflow(const char* what) {
    return RuntimeError(ErrorKind::Overflow, QString::fromLatin1(what));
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

// Sets one of the window's values and keeps it in `kept` once the window took it.
void setOnWindow(WindowFrame& window, void (WindowFrame::*set)(double), const QString& value,
                 std::optional<double>& kept) {
    const double twips = toSingle(readNumber(value));
    (window.*set)(twips);
    kept = twips;
}

void applyPair(const QString& key, const QString& value, StoredSettings& read,
               WindowFrame& window) {
    if (key == kKeyFile)
        read.memoPath = value;
    else if (key == kKeyFront)
        read.onTopSwitch = toInt16(readNumber(value));
    else if (key == kKeyTop)
        setOnWindow(window, &WindowFrame::setWindowTop, value, read.top);
    else if (key == kKeyLeft)
        setOnWindow(window, &WindowFrame::setWindowLeft, value, read.left);
    else if (key == kKeyHeight)
        setOnWindow(window, &WindowFrame::setWindowHeight, value, read.height);
    else if (key == kKeyWidth)
        setOnWindow(window, &WindowFrame::setWindowWidth, value, read.width);
    // Any other key is passed over.
}

}  // namespace

StoredSettings readSettings(const QString& path, WindowFrame& window) {
    StoredSettings read;
    runGuarded([&] {
        TextFileReader file(path);
        FieldReader fields(file.readRest());
        while (!fields.atEnd()) {
            const QString key = fields.next();
            const QString value = fields.next();
            applyPair(key, value, read, window);
        }
    });
    return read;
}

}  // namespace settings
