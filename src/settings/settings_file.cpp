#include "settings/settings_file.h"

#include <QDir>
#include <QFileInfo>
#include <cfloat>
#include <cmath>

#include "app/runtime_error.h"
#include "platform/text_file.h"
#include "settings/number_reading.h"
#include "settings/settings_fields.h"

namespace settings {

namespace {

// The keys, in the order the file is written and a key is compared.
constexpr QStringView kKeyFile = u"ファイル";
constexpr QStringView kKeyFront = u"前";
constexpr QStringView kKeyTop = u"上位置";
constexpr QStringView kKeyLeft = u"左位置";
constexpr QStringView kKeyHeight = u"高さ";
constexpr QStringView kKeyWidth = u"幅";

// The file holds six short lines; a larger one is no settings file of ours
// and is not read.
constexpr qint64 kMostSettingsFileBytes = 1024 * 1024;

// A window lower than this is minimized: it reports only its caption.
constexpr double kMinimizedBelow = 720;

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

void applyPair(const QString& key, const QString& value, FormState& S, Toolkit& tk) {
    if (key == kKeyFile)
        S.BackFile = value;
    else if (key == kKeyFront)
        S.FrontSW = toInt16(readNumber(value));
    else if (key == kKeyTop)
        tk.setWindowTop(toSingle(readNumber(value)));
    else if (key == kKeyLeft)
        tk.setWindowLeft(toSingle(readNumber(value)));
    else if (key == kKeyHeight)
        tk.setWindowHeight(toSingle(readNumber(value)));
    else if (key == kKeyWidth)
        tk.setWindowWidth(toSingle(readNumber(value)));
    // Any other key is passed over.
}

// A blank or a minus sign, the digits, a blank: " 1200 ", "-15 ". The
// toolkit gives whole twips; a fraction would be rounded to the nearest
// whole twip, a half to the even one, so that no point ever appears.
QString numberText(double number) {
    const double whole = std::nearbyint(number);
    if (!std::isfinite(whole))
        throw overflow("window value not finite");
    if (whole == 0)
        return QStringLiteral(" 0 ");
    return (whole < 0 ? u'-' : u' ') + QString::number(std::fabs(whole), 'f', 0) + u' ';
}

QString line(QStringView key, const QString& valueText) {
    return key.toString() + u',' + valueText;
}

}  // namespace

void ReadSettings(FormState& S, Toolkit& tk) {
    TextFileReader file(settingsFilePath(tk), kMostSettingsFileBytes);
    FieldReader fields(file.readRest());
    while (!fields.atEnd()) {
        const QString key = fields.next();
        const QString value = fields.next();
        applyPair(key, value, S, tk);
    }
}

void PlacementCheck(Toolkit& tk) {
    const double top = tk.windowTop();
    const double left = tk.windowLeft();
    if (top < 0 || left < 0) {
        tk.setWindowTop(0);
        tk.setWindowLeft(0);
    }
}

void SaveSettings(FormState& S, Toolkit& tk) {
    if (tk.windowHeight() < kMinimizedBelow)
        return;  // minimized: the file of the last shut-down stays as it is
    const QString path = settingsFilePath(tk);
    QDir().mkpath(QFileInfo(path).absolutePath());  // the user's folder may not exist yet
    TextFileWriter file(path);
    file.writeLine(line(kKeyFile, fieldTextFor(S.BackFile)));
    file.writeLine(line(kKeyFront, numberText(S.FrontSW)));
    file.writeLine(line(kKeyTop, numberText(tk.windowTop())));
    file.writeLine(line(kKeyLeft, numberText(tk.windowLeft())));
    file.writeLine(line(kKeyHeight, numberText(tk.windowHeight())));
    file.writeLine(line(kKeyWidth, numberText(tk.windowWidth())));
    file.commit();
}

}  // namespace settings
