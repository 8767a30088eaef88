// SPDX-License-Identifier: MIT
#include "settings/settings_fields.h"

#include <utility>

#include "core/runtime_error.h"

namespace settings {

namespace {

constexpr QChar kBlank = u' ';
constexpr QChar kQuote = u'"';
constexpr QChar kComma = u',';
constexpr QChar kCr = u'\r';
constexpr QChar kLf = u'\n';

bool isLineEndAt(QStringView text, qsizetype i) {
    // The bound is tested first, so a CR as the very last character counts as ordinary text.
    return i + 1 < text.size() && text[i] == kCr && text[i + 1] == kLf;
}

}  // namespace

FieldReader::FieldReader(QString text) : text_(std::move(text)) {}

// Also true right after a final comma, while next() still has one empty field to give.
bool FieldReader::atEnd() const {
    return pos_ >= text_.size();
}

QString FieldReader::next() {
    if (atEnd()) {
        // The exchange clears the flag, so that empty field is given once: "a," yields "a", then
        // an empty field, then throws.
        if (!std::exchange(fieldAfterComma_, false))
            throw PastEndOfFile(QStringLiteral("no field left in the settings file"));
        return QString();
    }
    const qsizetype n = text_.size();
    while (pos_ < n && text_[pos_] == kBlank) ++pos_;

    QString field;
    if (pos_ < n && text_[pos_] == kQuote) {
        const qsizetype start = pos_ + 1;
        qsizetype close = text_.indexOf(kQuote, start);
        if (close < 0)
            close = n;
        field = text_.mid(start, close - start);
        // Without a closing quote close is n, and close + 1 would lie past the end; min keeps the
        // search in range.
        pos_ = findDelimiter(std::min(close + 1, n));
    } else {
        const qsizetype start = pos_;
        pos_ = findDelimiter(start);
        qsizetype end = pos_;
        while (end > start && text_[end - 1] == kBlank) --end;
        field = text_.mid(start, end - start);
    }
    consumeDelimiter();
    return field;
}

qsizetype FieldReader::findDelimiter(qsizetype from) const {
    for (qsizetype i = from; i < text_.size(); ++i) {
        if (text_[i] == kComma || isLineEndAt(text_, i))
            return i;
    }
    return text_.size();
}

void FieldReader::consumeDelimiter() {
    if (pos_ >= text_.size())
        return;
    if (text_[pos_] == kComma) {
        ++pos_;
        // Set only if the comma was the last character; a CR LF ending the text leaves no further
        // field.
        fieldAfterComma_ = atEnd();
    } else {
        pos_ += 2;  // CR LF
    }
}

QString fieldTextFor(const QString& value) {
    // A quote further in, as in a"b, needs no quoting, because next() treats a quote specially
    // only at a field's start.
    const bool cutOrTrimmed = value.contains(kComma) || value.contains(QStringLiteral("\r\n")) ||
                              value.startsWith(kBlank) || value.endsWith(kBlank) ||
                              value.startsWith(kQuote);
    if (!cutOrTrimmed)
        return value;
    // Inside quotes the reader would stop at the value's own quote and drop the rest.
    if (value.contains(kQuote))
        return QString();  // no field can carry it
    return kQuote + value + kQuote;
}

}  // namespace settings
