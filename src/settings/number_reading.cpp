// SPDX-License-Identifier: MIT
#include "settings/number_reading.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace settings {

namespace {

// Walks the text passing over what the reading ignores.
class Scanner {
public:
    explicit Scanner(QStringView text) : text_(text) { skipIgnored(); }

    char16_t peek() const { return pos_ < text_.size() ? text_[pos_].unicode() : u'\0'; }
    void take() {
        ++pos_;
        skipIgnored();
    }
    bool takeIf(char16_t c) {
        if (peek() != c)
            return false;
        take();
        return true;
    }

private:
    void skipIgnored() {
        while (pos_ < text_.size() &&
               (text_[pos_] == u' ' || text_[pos_] == u'\t' || text_[pos_] == u'\n'))
            ++pos_;
    }

    QStringView text_;
    qsizetype pos_ = 0;
};

bool isDecimalDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

char16_t upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

// The value of c as a digit of the given base, or -1.
int digitValue(char16_t c, int base) {
    int d = -1;
    if (isDecimalDigit(c))
        d = c - u'0';
    else if (upper(c) >= u'A' && upper(c) <= u'F')
        d = upper(c) - u'A' + 10;
    return d < base ? d : -1;
}

// Both readers leave `found` false when no digit stands where they start.
double readWhole(Scanner& in, int base, bool& found) {
    double value = 0;  // saturates at infinity, never wraps
    for (int d = digitValue(in.peek(), base); d >= 0; d = digitValue(in.peek(), base)) {
        value = value * base + d;
        found = true;
        in.take();
    }
    return value;
}

double readDecimal(Scanner& in, bool& found) {
    std::string digits;
    // Decimal order of magnitude of the leading digit, to tell an overflow
    // from an underflow when the conversion reports the value out of range.
    long long magnitude = 0;
    bool nonZeroSeen = false;
    bool anyDigit = false;

    for (; isDecimalDigit(in.peek()); in.take()) {
        digits += char(in.peek());
        anyDigit = true;
        if (in.peek() != u'0')
            nonZeroSeen = true;
        if (nonZeroSeen)
            ++magnitude;
    }
    if (in.takeIf(u'.')) {
        digits += '.';
        for (; isDecimalDigit(in.peek()); in.take()) {
            digits += char(in.peek());
            anyDigit = true;
            if (!nonZeroSeen) {
                --magnitude;
                nonZeroSeen = in.peek() != u'0';
            }
        }
    }
    found = anyDigit;
    if (!anyDigit || !nonZeroSeen)
        return 0;

    if (upper(in.peek()) == u'E') {
        // Only an E with digits after it belongs to the number; what the
        // scanner took for a sign without digits then ends the reading anyway.
        std::string exponent = "e";
        in.take();
        if (in.peek() == u'+' || in.peek() == u'-') {
            exponent += char(in.peek());
            in.take();
        }
        long long exponentValue = 0;
        bool exponentDigit = false;
        for (; isDecimalDigit(in.peek()); in.take()) {
            exponent += char(in.peek());
            exponentDigit = true;
            if (exponentValue < 1'000'000'000)
                exponentValue = exponentValue * 10 + (in.peek() - u'0');
        }
        if (exponentDigit) {
            digits += exponent;
            magnitude += exponent[1] == '-' ? -exponentValue : exponentValue;
        }
    }

    double value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        value = magnitude > 0 ? HUGE_VAL : 0.0;
    return value;
}

}  // namespace

double readNumber(QStringView text) {
    return readNumberIfAny(text).value_or(0);
}

std::optional<double> readNumberIfAny(QStringView text) {
    Scanner in(text);
    bool found = false;
    bool negative = false;
    if (in.peek() == u'+' || in.peek() == u'-') {
        negative = in.peek() == u'-';
        in.take();
    }
    double value = 0;
    if (in.takeIf(u'&')) {
        const char16_t kind = upper(in.peek());
        if (kind == u'H' || kind == u'O') {
            in.take();
            value = readWhole(in, kind == u'H' ? 16 : 8, found);
        }
    } else {
        value = readDecimal(in, found);
    }
    if (!found)
        return std::nullopt;
    if (value == 0)
        return 0.0;  // never a negative zero
    return negative ? -value : value;
}

}  // namespace settings
