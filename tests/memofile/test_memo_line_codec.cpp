// SPDX-License-Identifier: MIT
#include <QtTest>

#include "memofile/line_break_escape.h"
#include "memofile/memo_line_codec.h"
#include "support/one_at_a_time.h"
#include "support/utf16_units.h"

using memofile::escapeLineBreaks;
using memofile::memoLineCodec;
using memofile::restoreLineBreaks;

// The memo line codec, which converts and escapes in one pass, against the
// two steps done one after the other: the escape on characters
// (line_break_escape.h) and the plain code page 932 codec.
class TestMemoLineCodec : public QObject {
    Q_OBJECT

    static QString hexOf(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ')); }

private slots:
    // A line of a UTF-8 memo that begins with U+FEFF (a snippet that began
    // with one) keeps it: only the file's own mark, before its first line,
    // is no text.
    void aUtf8LineKeepsItsLeadingFeff() {
        const QByteArray line("\xEF\xBB\xBFsecret\\h\\f\xEF\xBB\xBF");
        QCOMPARE(memofile::memoUtf8LineCodec().decode(line),
                 QStringLiteral("\uFEFFsecret\r\n\uFEFF"));
        QCOMPARE(memofile::memoUtf8LineCodec().encode(QStringLiteral("\uFEFFsecret\r\n\uFEFF")),
                 line);
    }

    // Expected bytes are written out by hand, so these rows don't depend on the two-step path that
    // encodes() also compares with.
    void encodes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("two lines") << QStringLiteral("abc\r\nde") << QByteArray("abc\\h\\fde");
        QTest::newRow("only a line break") << QStringLiteral("\r\n") << QByteArray("\\h\\f");
        QTest::newRow("backslash before the break")
            << QStringLiteral("\\\r\n") << QByteArray("\\\\h\\f");
        QTest::newRow("the escape itself stays")
            << QStringLiteral("a\\h\\f") << QByteArray("a\\h\\f");
        QTest::newRow("lone LF stays") << QStringLiteral("a\nb") << QByteArray("a\nb");
        QTest::newRow("lone CR as the escape") << QStringLiteral("a\rb") << QByteArray("a\\h\\fb");
        QTest::newRow("lone CR at the end") << QStringLiteral("\r") << QByteArray("\\h\\f");
        // Five units become twenty bytes, four for each CR. Room for two bytes a unit, enough for
        // plain code page 932, would be too small here.
        QTest::newRow("lone CRs only, more than two bytes a unit")
            << QStringLiteral("\r\r\r\r\r") << QByteArray("\\h\\f\\h\\f\\h\\f\\h\\f\\h\\f");
        // The first CR is alone and the second belongs to its LF: two escapes, not three, and no
        // LF left over.
        QTest::newRow("CR before CR LF") << QStringLiteral("\r\r\n") << QByteArray("\\h\\f\\h\\f");
        QTest::newRow("Japanese around a break, 表 ending in 5C")
            << QStringLiteral("表\r\n漢") << QByteArray::fromHex("95 5C 5C 68 5C 66 8A BF");
        QTest::newRow("best fit and emoji beside a break")
            << QStringLiteral("\u00E9\r\n\U0001F600") << QByteArray("e\\h\\f?");
        // The unpaired high surrogate must become a question mark by itself. Taking the next unit
        // as its other half would swallow the CR and lose the break.
        QTest::newRow("lone surrogate before a lone CR")
            << units(u"\xD83D\r") << QByteArray("?\\h\\f");
    }
    void encodes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(hexOf(memoLineCodec().encode(text)), hexOf(bytes));
        // The escape must run before the conversion in the two-step path, as it works on
        // characters; the one pass has to give the same bytes.
        QCOMPARE(hexOf(memoLineCodec().encode(text)),
                 hexOf(cp932Codec().encode(escapeLineBreaks(text))));
    }

    void decodes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("two lines") << QByteArray("abc\\h\\fde") << QStringLiteral("abc\r\nde");
        QTest::newRow("escapes in a row")
            << QByteArray("\\h\\f\\h\\f") << QStringLiteral("\r\n\r\n");
        QTest::newRow("backslash before the escape")
            << QByteArray("\\\\h\\f") << QStringLiteral("\\\r\n");
        QTest::newRow("upper case is text") << QByteArray("\\H\\F") << QStringLiteral("\\H\\F");
        // The input ends inside an escape, so what is there stays text and nothing may be read
        // past the end.
        QTest::newRow("cut escapes at the end") << QByteArray("a\\h\\") << QStringLiteral("a\\h\\");
        // The match fails at the third character, an h where \f is needed. The search must go on
        // from the backslash already passed, or the real escape behind it is missed.
        QTest::newRow("\\h\\h\\f: the second backslash starts it")
            << QByteArray("\\h\\h\\f") << QStringLiteral("\\h\r\n");
        QTest::newRow("表h\\f: its 5C is a trail byte")
            << QByteArray::fromHex("95 5C 68 5C 66") << QStringLiteral("表h\\f");
        // 85 5C has no character but is still consumed as a pair, giving one substitute. Its 5C is
        // therefore no backslash, and h\f stays text.
        QTest::newRow("unmapped pair ending in 5C")
            << QByteArray::fromHex("85 5C 68 5C 66") << QStringLiteral("・h\\f");
        QTest::newRow("full-width ＼ｈ＼ｆ")
            << QByteArray::fromHex("81 5F 82 88 81 5F 82 86") << QStringLiteral("＼ｈ＼ｆ");
        // 20 can't be a trail byte, so 81 alone becomes the substitute and the space is kept. The
        // escape after it is then found at its proper place.
        QTest::newRow("lead byte before a non-trail byte, then the escape")
            << QByteArray::fromHex("81 20 5C 68 5C 66") << QStringLiteral("・ \r\n");
        QTest::newRow("lead byte alone at the end after the escape")
            << QByteArray::fromHex("5C 68 5C 66 81") << QStringLiteral("\r\n・");
        QTest::newRow("Windows-only bytes")
            << QByteArray::fromHex("80 5C 68 5C 66 FF") << QStringLiteral("\u0080\r\n\uF8F3");
    }
    void decodes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(memoLineCodec().decode(bytes), text);
        // The two steps decode first and restore on characters, where a trail byte can no longer
        // pass for a backslash.
        QCOMPARE(memoLineCodec().decode(bytes), restoreLineBreaks(cp932Codec().decode(bytes)));
    }

    // Long input made of pieces that bring the escape, line breaks, bad pairs,
    // 5C trail bytes and lone CRs together: one pass gives what the two steps give.
    void longInputAsTheTwoSteps() {
        // Neighbouring pieces also combine: 5C, 68, 5C, 66 drawn one by one form an escape, while
        // a lone 81 before the whole escape takes its first 5C as trail byte and leaves h\f as
        // text.
        const char* const pieces[] = {"5C 68 5C 66", "95 5C", "68", "5C",    "66", "85 40",
                                      "81",          "0D",    "0A", "82 A0", "41"};
        QByteArray bytes;
        quint32 random = 3;
        // The longest piece has four bytes, so the input ends up between 200000 and 200003 bytes,
        // and its last piece may be a cut pair.
        while (bytes.size() < 200000) {
            random = random * 1103515245u + 12345u;
            bytes += QByteArray::fromHex(pieces[(random >> 16) % std::size(pieces)]);
        }
        // Decoded without restoring, the text keeps typed escapes, lone CRs and lone LFs, which
        // makes it a hard input for the encoder below as well.
        const QString text = cp932Codec().decode(bytes);
        QCOMPARE(memoLineCodec().decode(bytes), restoreLineBreaks(text));
        QCOMPARE(memoLineCodec().encode(text), cp932Codec().encode(escapeLineBreaks(text)));
    }

    // Runs of ASCII go many bytes or units at a time up to a backslash or a
    // CR: a run of every length up to 40, after every offset, ends exactly
    // at what follows it, as the two steps say.
    void asciiRunsEndAtWhatFollows_data() {
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("the escape") << QByteArray("\\h\\f");
        QTest::newRow("a backslash") << QByteArray("\\");
        QTest::newRow("a backslash before the escape") << QByteArray("\\\\h\\f");
        QTest::newRow("a cut escape") << QByteArray("\\h\\");
        QTest::newRow("a character of two bytes ending in 5C") << QByteArray::fromHex("95 5C");
        QTest::newRow("half-width katakana") << QByteArray::fromHex("B1");
        QTest::newRow("a lead byte before ASCII") << QByteArray::fromHex("81 41");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("a lone CR") << QByteArray("\r");
        QTest::newRow("a lone LF") << QByteArray("\n");
        QTest::newRow("a tab") << QByteArray("\t");
        QTest::newRow("NUL") << QByteArray::fromHex("00");
        QTest::newRow("0F, the last control character a run of text stops at")
            << QByteArray::fromHex("0F");
        QTest::newRow("10, the first it goes by") << QByteArray::fromHex("10");
        QTest::newRow("DEL, the last of ASCII") << QByteArray::fromHex("7F");
        QTest::newRow("the end") << QByteArray();
    }
    void asciiRunsEndAtWhatFollows() {
        QFETCH(QByteArray, after);
        for (int offset = 0; offset < 4; ++offset) {
            for (int length = 0; length <= 40; ++length) {
                QByteArray run;
                for (int i = 0; i < length; ++i) run += char('A' + i % 26);
                const QByteArray bytes = QByteArray::fromHex("82 A0").repeated(offset) + run +
                                         after + run.first(length % 19);
                QCOMPARE(memoLineCodec().decode(bytes),
                         restoreLineBreaks(cp932Codec().decode(bytes)));
                // The same as text: CR and LF as characters of it.
                const QString text = cp932Codec().decode(bytes);
                QCOMPARE(memoLineCodec().encode(text), cp932Codec().encode(escapeLineBreaks(text)));
            }
        }
    }

    // Text outside ASCII goes through the table eight units at a time up to
    // a CR or a surrogate, which is written on its own: one at every place of
    // such a block, after every offset, in text whose characters change
    // between one and two bytes, is written as the two steps write it, the
    // code page's part unit by unit.
    void unitsThroughTheTableEndAtACrOrASurrogate_data() {
        QTest::addColumn<QString>("special");
        QTest::newRow("CR LF") << QStringLiteral("\r\n");
        QTest::newRow("a lone CR") << QStringLiteral("\r");
        QTest::newRow("CRs before CR LF") << QStringLiteral("\r\r\r\n");
        QTest::newRow("a surrogate pair") << QStringLiteral("\U0001F600");
        QTest::newRow("a lone high surrogate") << units(u"\xD83D");
        QTest::newRow("a lone low surrogate") << units(u"\xDE00");
        QTest::newRow("a high surrogate before CR") << units(u"\xD83D\r\n");
        QTest::newRow("none, the end") << QString();
    }
    void unitsThroughTheTableEndAtACrOrASurrogate() {
        QFETCH(QString, special);
        const QString mixed = QStringLiteral("漢aｱ表é〜bの\\h\\f");
        for (int offset = 0; offset < 4; ++offset) {
            for (int length = 0; length <= 24; ++length) {
                const QString text = QStringLiteral("あ").repeated(offset) +
                                     mixed.repeated(3).first(length) + special +
                                     mixed.repeated(3).first(length % 11 + 9);
                QCOMPARE(hexOf(memoLineCodec().encode(text)),
                         hexOf(cp932EncodedUnitByUnit(escapeLineBreaks(text))));
            }
        }
    }

    // Lines are read in blocks of 64 bytes with the escape found where a
    // character starts: an escape, a cut one or a pair ending in 5C before
    // h\f at a block's edge, after every length of ASCII, Japanese or mixed
    // text, reads as the two steps read it, the code page character by
    // character.
    void blockEdgesReadAsTheTwoSteps_data() {
        QTest::addColumn<QByteArray>("special");
        QTest::newRow("the escape") << QByteArray("\\h\\f");
        QTest::newRow("escapes in a row") << QByteArray("\\h\\f\\h\\f\\h\\f");
        QTest::newRow("a backslash before the escape") << QByteArray("\\\\h\\f");
        QTest::newRow("a cut escape") << QByteArray("\\h\\");
        QTest::newRow("\\h\\h\\f") << QByteArray("\\h\\h\\f");
        QTest::newRow("a trail byte 5C before h\\f") << QByteArray::fromHex("95 5C 68 5C 66");
        QTest::newRow("an unmapped pair ending in 5C, then the escape")
            << QByteArray::fromHex("85 5C 5C 68 5C 66");
        QTest::newRow("a pair, then the escape") << QByteArray::fromHex("93 FA 5C 68 5C 66");
        QTest::newRow("a lead byte before the escape") << QByteArray::fromHex("81 5C 68 5C 66");
        QTest::newRow("CR and LF bytes") << QByteArray("\r\n\r");
        QTest::newRow("a lead byte at the end") << QByteArray::fromHex("5C 68 5C 66 93");
    }
    void blockEdgesReadAsTheTwoSteps() {
        QFETCH(QByteArray, special);
        QByteArray ascii;
        for (int i = 0; i < 400; ++i) ascii += char('A' + i % 26);
        const QByteArray fillers[] = {
            ascii, QByteArray::fromHex("82 A0").repeated(200),
            "A" + QByteArray::fromHex("82 A0").repeated(200),
            QByteArray::fromHex("8A BF 41 5C 68 5C 66 42 95 5C 20 93 FA FA 43").repeated(28)};
        // Text of the same kind after it, and ASCII, whose blocks go
        // another way.
        for (const QByteArray& filler : fillers) {
            for (const QByteArray& after : {filler, fillers[0]}) {
                for (int at = 0; at <= 340; ++at) {
                    const QByteArray bytes =
                        filler.first(at) + special + after.first(at % 71 + 330);
                    QVERIFY2(memoLineCodec().decode(bytes) ==
                                 restoreLineBreaks(cp932DecodedCharacterByCharacter(bytes)),
                             qPrintable(QStringLiteral("after %1 bytes of %2, before %3")
                                            .arg(at)
                                            .arg(hexOf(filler.first(8)))
                                            .arg(hexOf(after.first(8)))));
                }
            }
        }
    }

    // Slots are written in blocks, 64 units of ASCII or 16 of other text at
    // a time, each CR LF as the escape: a CR LF cut by a block's edge, a lone
    // CR or LF, a surrogate pair cut by it, after every length of ASCII,
    // Japanese or mixed text, is written as the two steps write it, the code
    // page's part unit by unit.
    void blockEdgesAreWrittenAsTheTwoSteps_data() {
        QTest::addColumn<QString>("special");
        QTest::newRow("CR LF") << QStringLiteral("\r\n");
        QTest::newRow("CR LF in a row") << QStringLiteral("\r\n\r\n\r\n");
        QTest::newRow("a lone CR") << QStringLiteral("\r");
        QTest::newRow("CR before CR LF") << QStringLiteral("\r\r\n");
        QTest::newRow("a lone LF") << QStringLiteral("\n");
        QTest::newRow("LF CR LF") << QStringLiteral("\n\r\n");
        QTest::newRow("a surrogate pair") << QStringLiteral("\U0001F600");
        QTest::newRow("a lone high surrogate before CR LF") << units(u"\xD83D\r\n");
        QTest::newRow("a lone low surrogate") << units(u"\xDE00");
        QTest::newRow("the escape's characters") << QStringLiteral("\\h\\f");
        QTest::newRow("nothing") << QString();
    }
    void blockEdgesAreWrittenAsTheTwoSteps() {
        QFETCH(QString, special);
        QString ascii;
        for (int i = 0; i < 300; ++i) ascii += QChar(char16_t(u'a' + i % 26));
        const QString fillers[] = {ascii, QStringLiteral("あ").repeated(300),
                                   QStringLiteral("漢aｱ表é〜bの\r\n").repeated(28)};
        for (const QString& filler : fillers) {
            for (int at = 0; at <= 210; ++at) {
                const QString text = filler.first(at) + special + filler.first(at % 37 + 100);
                QVERIFY2(
                    memoLineCodec().encode(text) == cp932EncodedUnitByUnit(escapeLineBreaks(text)),
                    qPrintable(
                        QStringLiteral("after %1 units of %2").arg(at).arg(filler.first(4))));
            }
        }
    }

    // What a writer relies on to encode a long line in pieces side by side: a
    // text cut anywhere but after a CR or a high surrogate encodes as its two
    // parts one after the other, in code page 932 and in UTF-8.
    void aTextCutElsewhereThanAfterCrOrHighSurrogateEncodesAsItsParts() {
        const QString text = units(
            u"ab\r\ncd\rx\xD83D\xDE00y\xD83Dz表ｱ\\h\\f\xDE00\r\r\nthe quick brown fox "
            u"jumps\r\n漢字\r");
        for (const TextCodec* c : {&memoLineCodec(), &memofile::memoUtf8LineCodec()}) {
            const QByteArray whole = c->encode(text);
            for (qsizetype cut = 1; cut < text.size(); ++cut) {
                if (text[cut - 1] == u'\r' || text[cut - 1].isHighSurrogate())
                    continue;
                QCOMPARE(c->encode(QStringView(text).first(cut)) +
                             c->encode(QStringView(text).sliced(cut)),
                         whole);
            }
        }
    }

    // A writer encodes piece after piece into one buffer: what a buffer held
    // stays in front, whatever room it had, also when a lone CR makes the
    // encoding grow past the room made for it.
    void encodeAppendAddsToWhatTheBufferHolds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("held");
        QTest::addColumn<qsizetype>("room");
        const QString mixed = units(u"ab\r\n表ｱ\\h\\f\xD83D\xDE00 the quick brown fox 漢字");
        QTest::newRow("nothing held") << mixed << QByteArray() << qsizetype(0);
        QTest::newRow("bytes held") << mixed << QByteArray("held\x95\\") << qsizetype(0);
        QTest::newRow("bytes held, room for more")
            << mixed << QByteArray("held") << qsizetype(1 << 16);
        QTest::newRow("lone CRs grow the room")
            << units(u"\r").repeated(300) + mixed << QByteArray("held") << qsizetype(0);
        QTest::newRow("nothing added") << QString() << QByteArray("held") << qsizetype(0);
    }
    void encodeAppendAddsToWhatTheBufferHolds() {
        QFETCH(QString, text);
        QFETCH(QByteArray, held);
        QFETCH(qsizetype, room);
        for (const TextCodec* c : {&memoLineCodec(), &memofile::memoUtf8LineCodec()}) {
            QByteArray bytes = held;
            bytes.reserve(room);
            c->encodeAppend(text, bytes);
            QCOMPARE(hexOf(bytes), hexOf(held + c->encode(text)));
        }
    }
};

QTEST_GUILESS_MAIN(TestMemoLineCodec)
#include "test_memo_line_codec.moc"
