// SPDX-License-Identifier: MIT
#include <QtTest>

#include "recovery/unsaved_work_format.h"
#include "textfile/codec.h"

using recovery::UnsavedWork;

// The recovery file's form: every UTF-16 string comes back unit for unit,
// and anything the strip could not have written is refused whole.
class TestUnsavedWorkFormat : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a text with the exact escaped form expected for it. Backslash, CR, LF,
    // unpaired surrogates and U+FFFD are escaped; the other characters in the rows, even NUL and
    // U+2028, stand as they are.
    void everyTextComesBackExactly_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("CR LF, lone CR, lone LF")
            << QStringLiteral("a\r\nb\rc\nd") << QStringLiteral("a\\r\\nb\\rc\\nd");
        // The text already holds a backslash followed by r. Doubling the backslash keeps it apart
        // from an escaped CR, so it does not come back as a line end.
        QTest::newRow("backslashes, and what looks like an escape")
            << QStringLiteral("\\r \\u0041 \\") << QStringLiteral("\\\\r \\\\u0041 \\\\");
        QTest::newRow("beyond the BMP, as a pair") << QStringLiteral("😀𝄞") << QStringLiteral("😀𝄞");
        // The x after the escape is text: the escape takes exactly four hex digits and ends there.
        QTest::newRow("lone high surrogate")
            << QString(QChar(0xD83D)) + u'x' << QStringLiteral("\\uD83Dx");
        QTest::newRow("lone low surrogate at the end")
            << u'x' + QString(QChar(0xDE00)) << QStringLiteral("x\\uDE00");
        // A low surrogate followed by a high one forms no pair, so each unit is escaped on its
        // own.
        QTest::newRow("a pair the wrong way round")
            << QString(QChar(0xDE00)) + QChar(0xD83D) << QStringLiteral("\\uDE00\\uD83D");
        // The expected value is a backslash, u and four letters, not the character itself. A raw
        // U+FFFD is refused on reading, because decoding damaged UTF-8 yields it too, so a real
        // one has to be escaped to come back.
        QTest::newRow("the replacement character")
            << QStringLiteral("\uFFFD") << QStringLiteral("\\uFFFD");
        QTest::newRow("NUL and the line separator")
            << QString(QChar(0)) + QChar(0x2028) << QString(QChar(0)) + QChar(0x2028);
        QTest::newRow("a leading U+FEFF, and another")
            << QStringLiteral("\uFEFFsecret\uFEFF") << QStringLiteral("\uFEFFsecret\uFEFF");
        QTest::newRow("code page 932 and beyond")
            << QStringLiteral("表ソ①ß—€") << QStringLiteral("表ソ①ß—€");
    }
    void everyTextComesBackExactly() {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(recovery::escapeUnsavedText(text), escaped);
        const std::optional<QString> back = recovery::restoreUnsavedText(escaped);
        QVERIFY(back);
        QCOMPARE(*back, text);  // unit for unit
        // Through the file's bytes as well: the escaped form is valid UTF-16.
        const QByteArray bytes = utf8Codec().encode(escaped);
        // An unpaired surrogate has no UTF-8 form and would be lost here; this holds only because
        // escaping has already turned each one into ASCII.
        QCOMPARE(utf8Codec().decode(bytes), escaped);
    }

    void whatTheStripNeverWritesIsRefused_data() {
        QTest::addColumn<QString>("escaped");
        QTest::newRow("unknown escape") << QStringLiteral("a\\tb");
        QTest::newRow("backslash at the end") << QStringLiteral("ab\\");
        QTest::newRow("short unit escape") << QStringLiteral("\\uD83");
        // The writer uses upper-case digits, so the same unit in lower case is refused although
        // its value is clear.
        QTest::newRow("lower-case hex") << QStringLiteral("\\ud83d");
        QTest::newRow("not hex") << QStringLiteral("\\uD8G0");
        // Here the string holds the character U+FFFD itself, not its escape.
        QTest::newRow("bytes that were not UTF-8") << QStringLiteral("a\uFFFDb");
        QTest::newRow("a raw LF") << QStringLiteral("a\nb");
    }
    void whatTheStripNeverWritesIsRefused() {
        QFETCH(QString, escaped);
        QVERIFY(!recovery::restoreUnsavedText(escaped));
    }

    void linesComeBackAsWritten() {
        UnsavedWork work{QStringLiteral("/home/u/.config/norbea/Kestomi.ini"),
                         QStringLiteral("/tmp/メモ\\n.txt"),
                         {}};
        // Each text has a CR LF followed by "end"; unless escaped, it would split the slot over
        // two lines and look like the closing line.
        for (int i = 0; i < 50; ++i)
            work.texts.emplace_back(QStringLiteral("slot %1\r\nend").arg(i));
        work.texts[7] = QStringLiteral("end");  // a text like the last line
        work.texts[8] = QString();              // edited to nothing
        // No value differs from the empty text above it: slot 8 is written as "*" and slot 9 as
        // "=", and reading must keep the two apart.
        work.texts[9] = std::nullopt;           // as the memo file gives it
        work.texts[10] = QStringLiteral("=");   // a text like a slot's mark
        const QStringList lines = recovery::unsavedWorkLines(work);
        QCOMPARE(lines.size(), 55);
        QCOMPARE(lines.first(), QStringLiteral("norbea unsaved work 2"));
        QCOMPARE(lines[2], QStringLiteral("memo /tmp/メモ\\\\n.txt"));
        QCOMPARE(lines[4 + 8], QStringLiteral("*"));
        QCOMPARE(lines[4 + 9], QStringLiteral("="));
        QCOMPARE(lines[4 + 10], QStringLiteral("*="));
        QCOMPARE(lines.last(), QStringLiteral("end"));
        QCOMPARE(recovery::unsavedWorkFromLines(lines, 50), work);
        // The bytes the writer's thread puts together are the same lines.
        const QList<QByteArray> header = recovery::unsavedWorkHeaderLines(
            work.settingsFile, work.memoFile, qsizetype(work.texts.size()));
        // The header and slot lines are also built separately as UTF-8 bytes; both ways must
        // agree, or the written file would not match what the reader accepts.
        for (int i = 0; i < 4; ++i) QCOMPARE(QString::fromUtf8(header[i]), lines[i]);
        for (int i = 0; i < 50; ++i)
            QCOMPARE(QString::fromUtf8(recovery::unsavedSlotLine(work.texts[std::size_t(i)])),
                     lines[4 + i]);
    }

    // A file of the first form kept every slot's text unmarked: each comes
    // back as an edited slot.
    void theFirstFormIsStillRead() {
        // In this form the asterisk of "*two" belongs to the text, and the empty line is a slot
        // with empty text, not one without a value.
        QStringList lines{"norbea unsaved work 1",
                          "settings /Kestomi.ini",
                          "memo /memo.txt",
                          "slots 3",
                          "one\\\\",
                          "*two",
                          "",
                          "end"};
        const auto work = recovery::unsavedWorkFromLines(lines, 3);
        QVERIFY(work);
        QCOMPARE(work->texts, (std::vector<recovery::KeptText>{QStringLiteral("one\\"),
                                                               QStringLiteral("*two"), QString()}));
        // "*two" would pass as a marked slot under the new first line, so its asterisk goes too,
        // leaving all three slots unmarked.
        lines[5] = "two";  // unmarked in the new form: refused
        lines[0] = "norbea unsaved work 2";
        QVERIFY(!recovery::unsavedWorkFromLines(lines, 3));
    }

    // Each row spoils an otherwise valid 55-line file in one of three ways: replacing a line,
    // cutting the end off, or asking for another slot count.
    void linesNotInTheFormAreRefused_data() {
        QTest::addColumn<int>("line");  // the line changed, -1 for none
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("linesKept");  // how many lines are kept, from the start
        QTest::addColumn<int>("slotCount");  // asked for
        QTest::newRow("other first line") << 0 << "norbea unsaved work 3" << 55 << 50;
        QTest::newRow("a slot without its mark") << 20 << "text" << 55 << 50;
        QTest::newRow("no settings key") << 1 << "/Kestomi.ini" << 55 << 50;
        QTest::newRow("memo path badly escaped") << 2 << "memo a\\qb" << 55 << 50;
        QTest::newRow("other slot count") << 3 << "slots 49" << 55 << 50;
        QTest::newRow("a slot badly escaped") << 20 << "x\\" << 55 << 50;
        // Keeping 54 lines leaves the header and all 50 slots whole and drops only the closing
        // "end".
        QTest::newRow("no last line") << -1 << "" << 54 << 50;
        QTest::newRow("cut short") << -1 << "" << 30 << 50;
        // The file itself is valid here; only the count asked for differs from its 50 slots.
        QTest::newRow("more slots than asked") << -1 << "" << 55 << 10;
        QTest::newRow("empty") << -1 << "" << 0 << 50;
    }
    void linesNotInTheFormAreRefused() {
        QFETCH(int, line);
        QFETCH(QString, text);
        QFETCH(int, linesKept);
        QFETCH(int, slotCount);
        // The slots hold empty texts rather than no value, so each is written as "*".
        UnsavedWork work{QStringLiteral("/Kestomi.ini"), QStringLiteral("/memo.txt"),
                         std::vector<recovery::KeptText>(50, QString())};
        QStringList lines = recovery::unsavedWorkLines(work);
        if (line >= 0)
            lines[line] = text;
        lines = lines.mid(0, linesKept);
        QVERIFY(!recovery::unsavedWorkFromLines(lines, slotCount));
        // Extra lines after the last one are refused as well.
        QVERIFY(!recovery::unsavedWorkFromLines(recovery::unsavedWorkLines(work) << QString(), 50));
    }
};

QTEST_GUILESS_MAIN(TestUnsavedWorkFormat)
#include "test_unsaved_work_format.moc"
