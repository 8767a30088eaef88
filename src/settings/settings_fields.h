// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

namespace settings {

// Cuts the settings file, taken as one decoded text, into fields; a key and
// the value after it make a pair, whatever lines they stand on.
//
// - Blanks (U+0020) at the start of a field are skipped.
// - A field that then begins with a double quote runs to the next double
//   quote (or to the end of the text when none follows); commas, blanks and
//   line ends between the quotes belong to it. What stands after the closing
//   quote up to the next comma or line end is dropped.
// - Any other field runs to the next comma or line end; blanks at its end
//   are dropped.
// - The comma or line end that ends a field is consumed with it. A line end
//   is CR LF only: a lone CR or a lone LF is an ordinary character of the
//   field (the number reading passes over line feeds).
// - An empty line or nothing between two commas is an empty field, and so is
//   the nothing after a comma that ends the text.
class FieldReader {
public:
    explicit FieldReader(QString text);

    // Nothing of the text is left to start another pair with.
    bool atEnd() const;

    // The next field. Throws PastEndOfFile when no field is left.
    QString next();

private:
    qsizetype findDelimiter(qsizetype from) const;
    void consumeDelimiter();

    QString text_;
    qsizetype pos_ = 0;
    bool fieldAfterComma_ = false;  // the text ended right after a comma
};

// The text to write after "key," so that FieldReader gives `value` back whole.
// A value it would cut short or trim (a comma, a line end, a blank at either
// end, a double quote at the start) is written in double quotes; such a value
// that also holds a double quote cannot be written at all and gives an empty
// field. Any other value is written unchanged.
QString fieldTextFor(const QString& value);

}  // namespace settings
