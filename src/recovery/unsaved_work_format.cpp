// SPDX-License-Identifier: MIT
#include "recovery/unsaved_work_format.h"

#include "textfile/codec.h"

namespace recovery {

namespace {

// Turns unsaved slot texts into lines of a recovery file and reads them back. Writing escapes each
// text so that it fits on one line, and the lines go out either as bytes, piece by piece, or as
// one list. Reading checks the frame of header, slot count and last line first, then the owner,
// then each slot, and gives nothing at all when one part does not fit. Both ways share these
// constants, so changing one changes what older files can be read as.
const QString kFirstLine = QStringLiteral("norbea unsaved work 2");
const QString kFirstFormLine = QStringLiteral("norbea unsaved work 1");
const QString kSettingsKey = QStringLiteral("settings ");
const QString kMemoKey = QStringLiteral("memo ");
const QString kSlotsKey = QStringLiteral("slots ");
const QString kLastLine = QStringLiteral("end");

const QString kEditedMark = QStringLiteral("*");
const QString kAsGivenLine = QStringLiteral("=");

constexpr char16_t kReplacement = 0xFFFD;

void appendUnitEscape(QString& out, char16_t unit) {
    out += QStringLiteral("\\u");
    out += QString::number(unit, 16).toUpper().rightJustified(4, u'0');
}

// A key with nothing after it gives an empty string, not nothing: "memo " is a valid line for no
// memo file, so its trailing space must survive.
std::optional<QString> keyed(const QString& line, const QString& key) {
    if (!line.startsWith(key))
        return std::nullopt;
    return restoreUnsavedText(QStringView(line).mid(key.size()));
}

}  // namespace

// Most text needs no escape: it goes over in runs, a character at a time
// only where one is needed.
QString escapeUnsavedText(QStringView text) {
    QString out;
    out.reserve(text.size() + text.size() / 16);
    // Start of the run not yet copied. For a, LF, b the loop copies "a" at index 1, moves this to
    // 2 and writes \n; the append after the loop adds "b".
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool plain =
            c != u'\\' && c != u'\r' && c != u'\n' && !QChar::isSurrogate(c) && c != kReplacement;
        if (plain)
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;  // a character beyond the BMP, kept as it is
            continue;
        }
        out.append(text.sliced(plainFrom, i - plainFrom));
        plainFrom = i + 1;
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else
            appendUnitEscape(out, c);
    }
    out.append(text.sliced(plainFrom));
    return out;
}

std::optional<QString> restoreUnsavedText(QStringView escaped) {
    QString out;
    out.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const QChar c = escaped[i];
        // What escapeUnsavedText never leaves raw: bytes that were not
        // UTF-8, or a line break that is no line end.
        if (c.unicode() == kReplacement || c == u'\n' || c == u'\r')
            return std::nullopt;
        if (c != u'\\') {
            out += c;
            continue;
        }
        // A backslash that ends the text has nothing to escape, so the text is refused.
        if (++i == escaped.size())
            return std::nullopt;
        const QChar e = escaped[i];
        if (e == u'\\') {
            out += u'\\';
        } else if (e == u'r') {
            out += u'\r';
        } else if (e == u'n') {
            out += u'\n';
        } else if (e == u'u' && i + 4 < escaped.size()) {
            const QStringView hex = escaped.mid(i + 1, 4);
            for (const QChar h : hex)
                if (!((h >= u'0' && h <= u'9') || (h >= u'A' && h <= u'F')))
                    return std::nullopt;
            out += QChar(char16_t(hex.toUInt(nullptr, 16)));
            i += 4;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// A slot edited to an empty text counts as edited: its optional holds a value.
bool UnsavedWork::anyEdited() const {
    for (const KeptText& text : texts)
        if (text)
            return true;
    return false;
}

QList<QByteArray> unsavedWorkHeaderLines(const QString& settingsFile, const QString& memoFile,
                                         qsizetype slotCount) {
    return {kFirstLine.toUtf8(), (kSettingsKey + escapeUnsavedText(settingsFile)).toUtf8(),
            (kMemoKey + escapeUnsavedText(memoFile)).toUtf8(),
            (kSlotsKey + QString::number(slotCount)).toUtf8()};
}

QByteArray unsavedWorkLastLine() {
    return kLastLine.toUtf8();
}

// The mark keeps the cases apart: "*" alone is a slot edited to empty, "*=" one whose text is "=".
QByteArray unsavedSlotLine(const KeptText& text) {
    if (!text)
        return kAsGivenLine.toUtf8();
    return utf8Codec().encode(kEditedMark + escapeUnsavedText(*text));
}

QStringList unsavedWorkLines(const UnsavedWork& work) {
    QStringList lines;
    // Four header lines and the last line come on top of the slots.
    lines.reserve(qsizetype(work.texts.size()) + 5);
    lines << kFirstLine << kSettingsKey + escapeUnsavedText(work.settingsFile)
          << kMemoKey + escapeUnsavedText(work.memoFile)
          << kSlotsKey + QString::number(work.texts.size());
    for (const KeptText& text : work.texts)
        lines << (text ? kEditedMark + escapeUnsavedText(*text) : kAsGivenLine);
    lines << kLastLine;
    return lines;
}

// Looks at the first three lines only, so the start of a file is enough.
std::optional<UnsavedWorkOwner> unsavedWorkOwner(const QStringList& firstLines) {
    if (firstLines.size() < kOwnerLines ||
        (firstLines[0] != kFirstLine && firstLines[0] != kFirstFormLine))
        return std::nullopt;
    const auto settingsFile = keyed(firstLines[1], kSettingsKey);
    const auto memoFile = keyed(firstLines[2], kMemoKey);
    if (!settingsFile || !memoFile)
        return std::nullopt;
    return UnsavedWorkOwner{*settingsFile, *memoFile};
}

// The first form kept every slot's text, unmarked.
std::optional<UnsavedWork> unsavedWorkFromLines(const QStringList& lines, int slotCount) {
    constexpr int kHeaderLines = 4;
    // The size is tested first, which makes the indexing after it valid. Two slots need exactly 7
    // lines, so a file cut short is refused.
    if (slotCount < 0 || lines.size() != kHeaderLines + slotCount + 1 ||
        lines[3] != kSlotsKey + QString::number(slotCount) || lines.last() != kLastLine)
        return std::nullopt;
    const std::optional<UnsavedWorkOwner> owner = unsavedWorkOwner(lines);
    if (!owner)
        return std::nullopt;
    // In the first form "=" and a leading "*" are plain text, so marks are looked for only in the
    // second.
    const bool marked = lines[0] == kFirstLine;
    UnsavedWork work{owner->settingsFile, owner->memoFile, {}};
    work.texts.reserve(slotCount);
    for (int i = 0; i < slotCount; ++i) {
        QStringView line = lines[kHeaderLines + i];
        if (marked && line == kAsGivenLine) {
            work.texts.emplace_back();
            continue;
        }
        if (marked && !line.startsWith(kEditedMark))
            return std::nullopt;
        // Only one mark is taken off: "**a" gives "*a".
        const auto text = restoreUnsavedText(marked ? line.sliced(kEditedMark.size()) : line);
        if (!text)
            return std::nullopt;
        work.texts.emplace_back(*text);
    }
    return work;
}

}  // namespace recovery
