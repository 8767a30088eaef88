// SPDX-License-Identifier: MIT
#include "settings/settings_writer.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "core/runtime_error.h"
#include "core/termination_signals_held.h"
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

void writeSettings(const QString& path, const SettingsToWrite& values) {
    QDir().mkpath(QFileInfo(path).absolutePath());  // the user's folder may not exist yet
    // A second signal to end (a session manager that asks again, a kill
    // loop) waits until the file is renamed or the temporary one removed.
    const TerminationSignalsHeld held;
    TextFileWriter file(path);
    file.writeLine(line(kKeyFile, fieldTextFor(values.memoPath)));
    file.writeLine(line(kKeyFront, numberText(values.onTopSwitch)));
    file.writeLine(line(kKeyTop, numberText(values.top)));
    file.writeLine(line(kKeyLeft, numberText(values.left)));
    file.writeLine(line(kKeyHeight, numberText(values.height)));
    file.writeLine(line(kKeyWidth, numberText(values.width)));
    file.commit();
}

}  // namespace settings
