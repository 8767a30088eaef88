#include "settings/settings_file.h"

#include <QDir>
#include <QFileInfo>
#include <cfloat>
#include <cmath>

#include "app/runtime_error.h"
#include "platform/text_file.h"
#include "settings/number_reading.h"
#include "settings/settings_fields.h"
#include "ui/strip_layout.h"

namespace settings {

namespace {

// The keys, in the order the file is written and a key is compared.
constexpr QStringView kKeyFile = u"ファイル";
constexpr QStringView kKeyFront = u"前";
constexpr QStringView kKeyTop = u"上位置";
constexpr QStringView kKeyLeft = u"左位置";
constexpr QStringView kKeyHeight = u"高さ";
constexpr QStringView kKeyWidth = u"幅";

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

// The window's size before the file said anything.
struct CreatedSize {
    double width, height;
};

// A stored size that would leave a window nobody can use (a file cut short, a
// hand edit) gives way to the size the window was created with: a width or a
// height without a number, or a width too narrow for the button row. Any
// other height is brought into its range by the resize pass.
void applyWidth(const QString& value, Toolkit& tk, const CreatedSize& created) {
    const std::optional<double> number = readNumberIfAny(value);
    const double width = number ? toSingle(*number) : created.width;
    tk.setWindowWidth(width < ui::buttonRowRight() ? created.width : width);
}

void applyHeight(const QString& value, Toolkit& tk, const CreatedSize& created) {
    const std::optional<double> number = readNumberIfAny(value);
    tk.setWindowHeight(number ? toSingle(*number) : created.height);
}

void applyPair(const QString& key, const QString& value, FormState& S, Toolkit& tk,
               const CreatedSize& created) {
    if (key == kKeyFile)
        S.BackFile = value;
    else if (key == kKeyFront)
        S.FrontSW = toInt16(readNumber(value));
    else if (key == kKeyTop)
        tk.setWindowTop(toSingle(readNumber(value)));
    else if (key == kKeyLeft)
        tk.setWindowLeft(toSingle(readNumber(value)));
    else if (key == kKeyHeight)
        applyHeight(value, tk, created);
    else if (key == kKeyWidth)
        applyWidth(value, tk, created);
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
    const CreatedSize created{tk.windowWidth(), tk.windowHeight()};
    TextFileReader file(settingsFilePath(tk));
    FieldReader fields(file.readRest());
    while (!fields.atEnd()) {
        const QString key = fields.next();
        const QString value = fields.next();
        applyPair(key, value, S, tk, created);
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
