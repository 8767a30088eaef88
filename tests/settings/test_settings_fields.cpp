// SPDX-License-Identifier: MIT
#include <QtTest>

#include "core/runtime_error.h"
#include "settings/settings_fields.h"

using settings::FieldReader;

namespace {

// Every field of the text, in order, and whether the text then ran out while
// a field was still asked for: as the settings step takes them, in pairs.
struct Cut {
    QStringList fields;
    bool failed = false;
};

// Takes two fields a turn, so atEnd() is asked only before a key. A text that ends between a key
// and its value therefore shows as failed, with the fields taken so far kept: "a,x\r\nb" gives a,
// x, b and failed.
Cut cutPairs(const QString& text) {
    Cut cut;
    FieldReader reader(text);
    try {
        while (!reader.atEnd()) {
            // next() throws before the append happens, so a missing field adds nothing to the
            // list, not even an empty string.
            cut.fields << reader.next();
            cut.fields << reader.next();
        }
    } catch (const RuntimeError& e) {
        // Only running out of text counts as an expected end. Another runtime error goes on to the
        // test framework, so it cannot pass for a short text.
        if (!dynamic_cast<const PastEndOfFile*>(&e))
            throw;
        cut.failed = true;
    }
    return cut;
}

}  // namespace

class TestSettingsFields : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs cutting() once for each row here. Since fields are taken in pairs, failed is
    // true in exactly the rows with an odd number of fields.
    void cutting_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("failed");

        // atEnd() holds at once, so next() is not called and there is nothing to fail.
        QTest::newRow("empty text") << "" << QStringList{} << false;
        // A line end closes a field just as a comma does, and the last one leaves no further field
        // to ask for. The blanks around the number are cut off.
        QTest::newRow("the writer's lines") << "a,x\r\nb, 1 \r\n"
                                            << QStringList{"a", "x", "b", "1"} << false;
        QTest::newRow("leading and trailing blanks") << "   a   ,   x y   \r\n"
                                                     << QStringList{"a", "x y"} << false;
        // Trimming takes the space character alone; a general whitespace trim would lose the tabs
        // and break this row.
        QTest::newRow("a tab is not a blank") << "\ta\t,x\r\n"
                                              << QStringList{"\ta\t", "x"} << false;
        QTest::newRow("quoted keeps commas and blanks")
            << "a,\" C:\\a,b.txt \"\r\n"
            << QStringList{"a", " C:\\a,b.txt "} << false;
        QTest::newRow("blanks before the quote skipped") << "a,   \"q\"\r\n"
                                                         << QStringList{"a", "q"} << false;
        // After the closing quote the rest is skipped up to the next separator: here the line end,
        // in the next row a comma. The pair that follows is still in step.
        QTest::newRow("after the closing quote dropped")
            << "a,\"q\"tail text\r\nb,y\r\n"
            << QStringList{"a", "q", "b", "y"} << false;
        QTest::newRow("after the closing quote up to a comma") << "\"k\" junk,v\r\n"
                                                               << QStringList{"k", "v"} << false;
        QTest::newRow("quoted line end belongs to the field")
            << "a,\"x\r\ny\"\r\n"
            << QStringList{"a", "x\r\ny"} << false;
        // A quote opens a quoted field only as its first character after blanks. Here it does not,
        // so the comma after y still separates, and z is left as a key without a value.
        QTest::newRow("quote in the middle is ordinary") << "a,x\"y,z\r\n"
                                                         << QStringList{"a", "x\"y", "z"} << true;
        // With no closing quote, commas and line ends up to the end of the text all belong to the
        // value, and this is no failure.
        QTest::newRow("unclosed quote runs to the end")
            << "a,\"x,y\r\nb,z" << QStringList{"a", "x,y\r\nb,z"} << false;
        QTest::newRow("empty quotes") << "a,\"\"\r\n" << QStringList{"a", ""} << false;
        // The empty line takes the place of a key, so the pairs become (a, x), ("", b) and y with
        // nothing after it.
        QTest::newRow("empty line is an empty field")
            << "a,x\r\n\r\nb,y\r\n"
            << QStringList{"a", "x", "", "b", "y"} << true;
        QTest::newRow("nothing between commas") << "a,,b\r\n" << QStringList{"a", "", "b"} << true;
        // Line ends and commas separate alike, so a pairs with b from the next line, and y is left
        // alone.
        QTest::newRow("key without a comma takes the next line")
            << "a\r\nb,y\r\n"
            << QStringList{"a", "b", "y"} << true;
        QTest::newRow("a pair across two lines") << "a\r\nx\r\n" << QStringList{"a", "x"} << false;
        QTest::newRow("empty value after the comma") << "a,\r\nb,y\r\n"
                                                     << QStringList{"a", "", "b", "y"} << false;
        // The pairs become (f, C:\a), (b.txt, g) and 1 without a value: one unquoted comma shifts
        // everything after it.
        QTest::newRow("a comma path puts the pairs out of step")
            << "f,C:\\a,b.txt\r\ng, 1 \r\n"
            << QStringList{"f", "C:\\a", "b.txt", "g", "1"} << true;
        QTest::newRow("last value without a line end is taken")
            << "a,x\r\nb, 12" << QStringList{"a", "x", "b", "12"} << false;
        // A comma promises one more field, even when no characters follow it. Without that rule a
        // key with an empty value on the last line would count as a failure.
        QTest::newRow("comma at the very end gives an empty value")
            << "a," << QStringList{"a", ""} << false;
        QTest::newRow("only blanks after the comma") << "a,   " << QStringList{"a", ""} << false;
        QTest::newRow("key left without a value")
            << "a,x\r\nb" << QStringList{"a", "x", "b"} << true;
        // Unlike a comma, a line end promises nothing: after "b\r\n" the text is used up, and
        // asking for the value fails.
        QTest::newRow("key and line end, then the end") << "a,x\r\nb\r\n"
                                                        << QStringList{"a", "x", "b"} << true;
        // Only CR and LF together end a line; either one alone stays in the value.
        QTest::newRow("lone LF is an ordinary character") << "a,x\ny\r\n"
                                                          << QStringList{"a", "x\ny"} << false;
        QTest::newRow("lone CR is an ordinary character") << "a,x\ry\r\n"
                                                          << QStringList{"a", "x\ry"} << false;
        // The first CR is an ordinary character and stays with x; the second one, with the LF,
        // ends the field.
        QTest::newRow("CR before the line end")
            << "a,x\r\r\nb,y" << QStringList{"a", "x\r", "b", "y"} << false;
        // Three line ends close three empty fields: one whole pair, then a key without a value.
        QTest::newRow("blank lines only") << "\r\n\r\n\r\n" << QStringList{"", "", ""} << true;
        QTest::newRow("Japanese keys and values")
            << QStringLiteral("ファイル,C:\\メモ\\a.txt\r\n前, 1 \r\n")
            << QStringList{QStringLiteral("ファイル"), QStringLiteral("C:\\メモ\\a.txt"),
                           QStringLiteral("前"), "1"}
            << false;
    }
    void cutting() {
        QFETCH(QString, text);
        QFETCH(QStringList, fields);
        QFETCH(bool, failed);
        const Cut cut = cutPairs(text);
        QCOMPARE(cut.fields, fields);
        QCOMPARE(cut.failed, failed);
    }

    // After "a," the reader is at its end and yet owes one empty value. Only the call after that
    // one throws, and it must go on throwing, so a caller that asks again cannot get a made-up
    // field.
    void askingPastTheEndFailsEveryTime() {
        FieldReader reader(QStringLiteral("a,"));
        QCOMPARE(reader.next(), QStringLiteral("a"));
        QVERIFY(reader.atEnd());
        // A null and an empty QString compare equal, so this accepts either as the empty value.
        QCOMPARE(reader.next(), QString());
        for (int i = 0; i < 2; ++i) {
            try {
                reader.next();
                QFAIL("a field past the end");
            } catch (const RuntimeError& e) {
                QVERIFY(dynamic_cast<const PastEndOfFile*>(&e));
            }
        }
    }

    // The writer's side: whatever it writes after "key," comes back whole as
    // the one value, and the pair after it stays in step.
    void writtenValueReadsBackWhole_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("readBack");

        QTest::newRow("plain path") << "C:\\memo\\a.txt"
                                    << "C:\\memo\\a.txt"
                                    << "C:\\memo\\a.txt";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("inner blank") << "/home/u/my memo.txt"
                                     << "/home/u/my memo.txt"
                                     << "/home/u/my memo.txt";
        // No quotes are needed around this one, as a quote that is not the first character is read
        // as an ordinary one.
        QTest::newRow("inner quote") << "a\"b.txt"
                                     << "a\"b.txt"
                                     << "a\"b.txt";
        // Unquoted, the comma would split the path into two fields and put the next pair out of
        // step.
        QTest::newRow("comma") << "C:\\a,b.txt"
                               << "\"C:\\a,b.txt\""
                               << "C:\\a,b.txt";
        QTest::newRow("two commas") << "/x/a,b,c"
                                    << "\"/x/a,b,c\""
                                    << "/x/a,b,c";
        // Quotes keep the blank, which the reader would otherwise trim; the same goes for a blank
        // at the end.
        QTest::newRow("leading blank") << " a.txt"
                                       << "\" a.txt\""
                                       << " a.txt";
        QTest::newRow("trailing blank") << "a.txt "
                                        << "\"a.txt \""
                                        << "a.txt ";
        QTest::newRow("line end inside") << "a\r\nb"
                                         << "\"a\r\nb\""
                                         << "a\r\nb";
        // A lone LF does not end a field, so the value can stand without quotes.
        QTest::newRow("lone LF inside") << "a\nb"
                                        << "a\nb"
                                        << "a\nb";
        // The comma calls for quotes, but the quote inside would close them early. No written form
        // brings such a value back, so it is written as empty rather than cut short or put out of
        // step. The two rows below meet the same conflict through a leading quote and a trailing
        // blank.
        QTest::newRow("comma and quote") << "a,\"b"
                                         << ""
                                         << "";
        QTest::newRow("leading quote") << "\"a.txt"
                                       << ""
                                       << "";
        QTest::newRow("trailing blank and quote") << "a\"b "
                                                  << ""
                                                  << "";
    }
    void writtenValueReadsBackWhole() {
        QFETCH(QString, value);
        QFETCH(QString, written);
        QFETCH(QString, readBack);
        QCOMPARE(settings::fieldTextFor(value), written);
        const Cut cut =
            cutPairs(QStringLiteral("key,") + written + QStringLiteral("\r\nnext, 1 \r\n"));
        QCOMPARE(cut.fields, (QStringList{"key", readBack, "next", "1"}));
        QVERIFY(!cut.failed);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFields)

#include "test_settings_fields.moc"
