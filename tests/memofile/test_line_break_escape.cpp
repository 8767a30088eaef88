// SPDX-License-Identifier: MIT
#include <QtTest>

#include "memofile/line_break_escape.h"

using memofile::escapeLineBreaks;
using memofile::restoreLineBreaks;

// The escape on texts in memory: every CR LF and every \h\f at any position
// and in any number, a lone CR written as a line break, a lone LF left alone.
class TestLineBreakEscape : public QObject {
    Q_OBJECT

    // The escape and its inverse as replacements of the first occurrence,
    // again and again from the start of the text, with no length limit.
    static QString replaceFirstRepeatedly(QString text, const QString& from, const QString& to) {
        // Each round searches from position 0 again, and the loop ends only when from no longer
        // occurs. So to must neither contain from nor form a new one with its neighbours, or the
        // loop would not end.
        for (qsizetype at = text.indexOf(from); at >= 0; at = text.indexOf(from))
            text = text.left(at) + to + text.mid(at + from.size());
        return text;
    }

private slots:
    // In these literals "\\h\\f" is the four characters \h\f, so each line break grows from two
    // characters to four.
    void escapes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no line break") << "abc"
                                       << "abc";
        QTest::newRow("two lines") << "abc\r\nde"
                                   << "abc\\h\\fde";
        QTest::newRow("only a line break") << "\r\n"
                                           << "\\h\\f";
        QTest::newRow("ends in a line break") << "a\r\n"
                                              << "a\\h\\f";
        QTest::newRow("empty lines") << "\r\n\r\n\r\n"
                                     << "\\h\\f\\h\\f\\h\\f";
        QTest::newRow("backslash before the break") << "\\\r\n"
                                                    << "\\\\h\\f";
        // An escape already in the text is not marked in any way, so this line equals the one for
        // a, CR LF, b. Restoring it would give a line break, which is why the round trip rows
        // below leave such texts out.
        QTest::newRow("text holding the escape stays") << "a\\h\\fb"
                                                       << "a\\h\\fb";
        QTest::newRow("lone LF stays") << "a\nb"
                                       << "a\nb";
        // The first LF has no CR before it and stays. Only the pair after it is a line break.
        QTest::newRow("LF CR LF") << "\n\r\n"
                                  << "\n\\h\\f";
        QTest::newRow("lone CR becomes the escape") << "a\rb"
                                                    << "a\\h\\fb";
        QTest::newRow("lone CR at the end") << "a\r"
                                            << "a\\h\\f";
        // The first CR is followed by another CR, not by LF, so it counts as a lone one. The
        // second pairs with the LF, which makes two escapes from three characters.
        QTest::newRow("CR before CR LF") << "\r\r\n"
                                         << "\\h\\f\\h\\f";
        QTest::newRow("Japanese") << "表h\r\n漢字"
                                  << "表h\\h\\f漢字";
    }
    void escapes() {
        QFETCH(QString, text);
        QFETCH(QString, line);
        QCOMPARE(escapeLineBreaks(text), line);
    }

    void restores_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no escape") << "abc"
                                   << "abc";
        QTest::newRow("two lines") << "abc\\h\\fde"
                                   << "abc\r\nde";
        QTest::newRow("only the escape") << "\\h\\f"
                                         << "\r\n";
        QTest::newRow("backslash before the escape") << "\\\\h\\f"
                                                     << "\\\r\n";
        QTest::newRow("escapes in a row") << "\\h\\f\\h\\f"
                                          << "\r\n\r\n";
        QTest::newRow("upper case is text") << "\\H\\F"
                                            << "\\H\\F";
        QTest::newRow("mixed case is text") << "\\h\\F\\H\\f"
                                            << "\\h\\F\\H\\f";
        QTest::newRow("full-width is text") << "＼ｈ＼ｆ"
                                            << "＼ｈ＼ｆ";
        // In code page 932 the second byte of 表 has the value of a backslash. The search must
        // therefore go by characters: here no backslash stands before the h.
        QTest::newRow("表 before h\\f is text") << "表h\\f"
                                                << "表h\\f";
        // The last backslash ends the text, so a search that looks ahead must stop there.
        QTest::newRow("parts of an escape") << "\\h\\ \\h \\"
                                            << "\\h\\ \\h \\";
        // The match that begins at 0 fails at the fourth character, an h. The search must go on
        // from position 2, not from behind the characters already looked at, or it would miss the
        // real escape.
        QTest::newRow("escape after a false start") << "\\h\\h\\f"
                                                    << "\\h\r\n";
        // Here the try at 0 fails on a second backslash at position 3, and that very backslash
        // begins the escape. The three characters before it stay as text.
        QTest::newRow("escape at the end of an unfinished one") << "\\h\\\\h\\f"
                                                                << "\\h\\\r\n";
        QTest::newRow("lone LF stays") << "a\n\\h\\f"
                                       << "a\n\r\n";
    }
    // The line as it is, shared with another string, and owned alone.
    void restores() {
        QFETCH(QString, line);
        QFETCH(QString, text);
        const QString copy = line;
        QCOMPARE(restoreLineBreaks(line), text);
        // A copied QString shares its characters until one side is written to, so this call gets a
        // buffer that line still uses.
        QString shared = line;
        QCOMPARE(restoreLineBreaks(std::move(shared)), text);
        QString own = line;
        // detach() gives own a buffer of its own, so the moved string can be changed in place with
        // no other holder.
        own.detach();
        QCOMPARE(restoreLineBreaks(std::move(own)), text);
        QCOMPARE(line, copy);
    }

    // No cut at 9999 characters after the first line break, no 16-bit
    // position limit: every break of a long text is escaped and restored.
    void longTextsKeepEveryCharacter_data() {
        QTest::addColumn<QString>("text");
        const QString x = QStringLiteral("x");
        QTest::newRow("20000 characters") << x.repeated(20000);
        QTest::newRow("30000, a break, one more") << x.repeated(30000) + "\r\ny";
        QTest::newRow("10000 after the first break") << "a\r\n" + x.repeated(10000);
        // 9997 characters and the final CR LF make exactly 9999 after the first break, one less
        // than in the row above.
        QTest::newRow("9999 after the first break with a final break")
            << "a\r\n" + x.repeated(9997) + "\r\n";
        // The break lies past 32767, the highest signed 16-bit position, and the whole text of
        // 80002 characters is longer than 65535.
        QTest::newRow("break at 40000") << x.repeated(40000) + "\r\n" + x.repeated(40000);
        QTest::newRow("100000 breaks") << QStringLiteral("ab\r\n").repeated(100000);
    }
    void longTextsKeepEveryCharacter() {
        QFETCH(QString, text);
        const QString line = escapeLineBreaks(text);
        QVERIFY(!line.contains(u'\r'));
        // Each CR LF adds two characters. For the row of 100000 breaks, 400000 characters become
        // 600000. The sum holds because no row here has a lone CR, which would add three.
        QCOMPARE(line.size(), text.size() + 2 * text.count(QStringLiteral("\r\n")));
        // Only the row of 100000 breaks is left out; the others have two at most.
        if (text.count(u'\r') < 10)  // the replacement from the start is quadratic
            QCOMPARE(line, replaceFirstRepeatedly(text, "\r\n", "\\h\\f"));
        QCOMPARE(restoreLineBreaks(line), text);
        QString own = line;
        own.detach();
        QCOMPARE(restoreLineBreaks(std::move(own)), text);
    }

    // Every text of up to six characters from the letters that matter gives
    // what the replacement from the start gives; a lone CR goes as CR LF.
    void agreesWithReplacementFromTheStartOnAllShortTexts() {
        // The four characters of the escape and the line break, with H as the wrong case of h.
        const QString letters = QStringLiteral("\\hf\r\nH");
        QString text;
        int checked = 0;
        QString mismatch;
        // The text built so far is checked at every depth, not just at full length, so the shorter
        // texts are covered too. All levels work on the one captured text.
        std::function<void(int)> all = [&](int left) {
            // Pairs go first, so that their CR is not taken for a lone one. The marker \x01 is not
            // among the letters and so cannot be confused with the text. For CR CR LF the steps
            // give CR \x01, then \x01 \x01, then \h\f\h\f.
            const QString crLf = replaceFirstRepeatedly(text, "\r\n", "\x01");
            const QString loneCrAsBreak = replaceFirstRepeatedly(crLf, "\r", "\x01");
            const QString line = replaceFirstRepeatedly(loneCrAsBreak, "\x01", "\\h\\f");
            const QString restored = replaceFirstRepeatedly(text, "\\h\\f", "\r\n");
            // Once a mismatch is held, later texts are no longer compared, but they are still
            // counted. The last call passes a temporary with its own copy of the characters,
            // unlike the call on text itself.
            if (mismatch.isEmpty() &&
                (escapeLineBreaks(text) != line || restoreLineBreaks(text) != restored ||
                 restoreLineBreaks(QString(text.constData(), text.size())) != restored))
                mismatch = text;
            ++checked;
            if (left == 0)
                return;
            for (QChar c : letters) {
                text += c;
                all(left - 1);
                // Takes back the letter just added, so the next one extends the same beginning.
                text.chop(1);
            }
        };
        all(6);
        // Percent encoding makes CR and LF readable in the message: a CR shows as %0D.
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch.toUtf8().toPercentEncoding()));
        // The count shows that the recursion reached every text and did not stop early.
        QCOMPARE(checked, 55987);  // 1 + 6 + 6^2 + ... + 6^6
    }

    // Escape then restore gives back every text without a lone CR and
    // without the escape's own characters.
    void escapeThenRestoreGivesTheTextBack_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("mixed") << "メモ\r\n\\path\\h\r\n\nf\\\r\n\\";
        QTest::newRow("breaks around backslashes") << "\\\r\n\\h\r\nf\\h\\\r\nf";
        QTest::newRow("LF runs") << "\n\n\r\n\n";
    }
    void escapeThenRestoreGivesTheTextBack() {
        QFETCH(QString, text);
        QCOMPARE(restoreLineBreaks(escapeLineBreaks(text)), text);
    }

    void slotIsNotChanged() {
        const QString slot = QStringLiteral("a\r\nb");
        const QString copy = slot;
        escapeLineBreaks(slot);
        QCOMPARE(slot, copy);
    }
};

QTEST_GUILESS_MAIN(TestLineBreakEscape)
#include "test_line_break_escape.moc"
