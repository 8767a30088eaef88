// SPDX-License-Identifier: MIT
#include "support/cp932_reference.h"

#include <QFile>
#include <QList>
#include <QSet>
#include <QTest>

namespace {

// A number of the table ("0x81e1"); -1 when it is not one.
int number(const QByteArray& word) {
    bool ok = false;
    // Base 0 lets the prefix choose the base, so "0x81" is read as hex and "256" as decimal. A
    // minus sign is accepted too, which is why the callers test for values below zero and not just
    // for -1.
    const int n = word.toInt(&ok, 0);
    return ok ? n : -1;
}

// High byte first, and a single byte below 0x100: 0x81E1 gives 81 E1, 0x41 gives 41. Zero gives
// one zero byte, not an empty array.
QByteArray bytesOf(int n) {
    QByteArray bytes;
    if (n >= 0x100)
        bytes += char(n >> 8);
    return bytes += char(n & 0xFF);
}

}  // namespace

QVector<char16_t> Cp932Reference::bestFitCharacters() const {
    QVector<char16_t> chars;
    // Several byte sequences may decode to one character; the set folds them together and makes
    // each lookup cheap. A character that any sequence decodes to stays out, even when other bytes
    // are written for it.
    const QList<char16_t> values = decoded.values();
    const QSet<char16_t> decodedChars(values.cbegin(), values.cend());
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        if (!decodedChars.contains(it.key()))
            chars.append(it.key());
    return chars;
}

// Each section announces how many lines it holds; the lines in between
// (CPINFO, DBCSRANGE and its ranges, ENDCODEPAGE) carry no mapping. The
// comments hold raw code page bytes, so lines are cut on LF alone.
Cp932Reference Cp932Reference::read() {
    Cp932Reference table;
    // Found from this source's folder wherever the test runs.
    const QString path = QFINDTESTDATA("../../data/cp932/bestfit932.txt");
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        table.error = QStringLiteral("data/cp932/bestfit932.txt: ") +
                      (path.isEmpty() ? QStringLiteral("not found") : file.errorString());
        return table;
    }
    QByteArray section;
    int lead = -1;
    // Mapping lines still owed by the current section. At 0 the loop is between sections and
    // reacts to headers alone.
    int left = 0;
    int lineNo = 0;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        ++lineNo;
        const qsizetype semicolon = raw.indexOf(';');
        // Kept because a DBCSTABLE header names its lead byte only in the comment, after the
        // equals sign.
        const QByteArray comment = semicolon < 0 ? QByteArray() : raw.mid(semicolon + 1);
        const QList<QByteArray> words =
            (semicolon < 0 ? raw : raw.left(semicolon)).simplified().split(' ');
        // split() gives one empty word for a blank or comment-only line. Such a line does not
        // count against the section's total.
        if (words.first().isEmpty())
            continue;
        const QString where = QStringLiteral("line %1").arg(lineNo);
        if (left == 0) {
            if (words.first() == "MBTABLE" || words.first() == "WCTABLE" ||
                words.first() == "DBCSTABLE") {
                section = words.first();
                left = words.size() > 1 ? number(words[1]) : -1;
                if (section == "DBCSTABLE")
                    lead = number(comment.mid(comment.indexOf('=') + 1).trimmed());
                // A count that is missing, unreadable or zero stops the read, since the end of the
                // section could not be found without it.
                if (left <= 0 || (section == "DBCSTABLE" && (lead < 0x81 || lead > 0xFC))) {
                    table.error = where + QStringLiteral(": a bad section header");
                    return table;
                }
            }
            continue;
        }
        --left;
        const int first = words.size() >= 2 ? number(words[0]) : -1;
        const int second = words.size() >= 2 ? number(words[1]) : -1;
        if (first < 0 || second < 0 || first > 0xFFFF || second > 0xFFFF) {
            table.error = where + QStringLiteral(": not a mapping");
            return table;
        }
        // The byte tables give the code first and the character second; WCTABLE has them the other
        // way round. Under lead 0x81, a first number of 0x40 becomes 0x8140 and so the bytes 81
        // 40.
        if (section == "MBTABLE")
            table.decoded.insert(bytesOf(first), char16_t(second));
        else if (section == "DBCSTABLE")
            table.decoded.insert(bytesOf(lead * 0x100 + first), char16_t(second));
        else
            table.written.insert(char16_t(first), bytesOf(second));
    }
    // A file without any WCTABLE line ends up here too. The maps keep what was read before an
    // error, so look at error before using them.
    if (left != 0 || table.written.isEmpty())
        table.error = QStringLiteral("the file ends inside a section");
    return table;
}
