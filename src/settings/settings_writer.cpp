// SPDX-License-Identifier: MIT
#include "settings/settings_writer.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "core/runtime_error.h"
#include "core/termination_signals_held.h"
#include "core/twips.h"
#include "settings/settings_fields.h"
#include "settings/settings_keys.h"
#include "textfile/text_file.h"

namespace settings {

namespace {

// A blank or a minus sign, the digits, a blank: " 1200 ", "-15 ". The
// toolkit gives whole twips; a fraction would be rounded to the nearest
// whole twip, a half to the even one, so that no point ever appears.
QString numberText(double number) {
    const double whole = std::nearbyint(number);
    if (!std::isfinite(whole))
        throw RuntimeError(QStringLiteral("window value not finite"));
    if (whole == 0)
        return QStringLiteral(" 0 ");
    return (whole < 0 ? u'-' : u' ') + QString::number(std::fabs(whole), 'f', 0) + u' ';
}

QString line(QStringView key, const QString& valueText) {
    return key.toString() + u',' + valueText;
}

}  // namespace

void writeSettings(const QString& path, const QString& memoPath, Int16 onTopSwitch,
                   const WindowFrame& window, const PlaceAtStart& placeAtStart) {
    if (window.windowHeight() < kMinWindowHeight)
        return;  // minimized: the file of the last shut-down stays as it is
    QDir().mkpath(QFileInfo(path).absolutePath());  // the user's folder may not exist yet
    // A second signal to end (a session manager that asks again, a kill
    // loop) waits until the file is renamed or the temporary one removed.
    const TerminationSignalsHeld held;
    TextFileWriter file(path);
    file.writeLine(line(kKeyFile, fieldTextFor(memoPath)));
    file.writeLine(line(kKeyFront, numberText(onTopSwitch)));
    // Where the window cannot know its place, what it reports is no place on
    // the screen (Qt's Wayland windows report their decoration's offset).
    const bool placeKnown = window.placeIsKnown();
    file.writeLine(line(kKeyTop, numberText(placeKnown ? window.windowTop() : placeAtStart.top)));
    file.writeLine(
        line(kKeyLeft, numberText(placeKnown ? window.windowLeft() : placeAtStart.left)));
    file.writeLine(line(kKeyHeight, numberText(window.windowHeight())));
    file.writeLine(line(kKeyWidth, numberText(window.windowWidth())));
    file.commit();
}

}  // namespace settings
