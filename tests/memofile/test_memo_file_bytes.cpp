// SPDX-License-Identifier: MIT
#include <QtTest>

#include "support/memo_test_files.h"

using namespace memotest;

// The memo file's bytes through the real code page 932 codec: what a slot
// is written as, what a line reads back as, and which lines are read.
class TestMemoFileBytes : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // One directory serves all the tests, so each test uses file names of its own; the rows of a
    // data-driven test write the same name again.
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

private slots:
    // Slot 0 holds the text, slots 1..49 are empty: the file is slot 0's line
    // and 49 empty lines; loading and the start-up reload read the same text.
    void slotIsWrittenAndReadBack_data() {
        // `line` is slot 0's bytes without the CR LF that ends them. `readBack` is a column of its
        // own because some texts do not survive the trip: a lone CR, a typed escape and characters
        // the code page lacks come back changed.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("empty slot") << "" << QByteArray() << "";
        QTest::newRow("two lines") << "abc\r\nde" << QByteArray("abc\\h\\fde") << "abc\r\nde";
        QTest::newRow("only a line break") << "\r\n" << QByteArray("\\h\\f") << "\r\n";
        QTest::newRow("ends in a line break") << "ab\r\n" << QByteArray("ab\\h\\f") << "ab\r\n";
        QTest::newRow("backslash and line break") << "\\\r\n" << QByteArray("\\\\h\\f") << "\\\r\n";
        // An escape typed by hand gives the same bytes as a real line break, so the reader cannot
        // tell them apart and this row comes back with a break.
        QTest::newRow("the escape typed as text")
            << "a\\h\\fb" << QByteArray("a\\h\\fb") << "a\r\nb";
        QTest::newRow("upper-case escape") << "\\H\\F" << QByteArray("\\H\\F") << "\\H\\F";
        QTest::newRow("full-width escape")
            << "＼ｈ＼ｆ" << QByteArray::fromHex("815F 8288 815F 8286") << "＼ｈ＼ｆ";
        // 表 is 95 5C, so the line holds the bytes 5C 68 5C 66 without holding the escape: that
        // first 5C is a trail byte. A search on bytes alone would turn this into a line break.
        QTest::newRow("表h\\f") << "表h\\f" << QByteArray::fromHex("955C 68 5C 66") << "表h\\f";
        // The counterpart of the row above: ソ is 83 5C, and the 5C after it starts a real escape.
        QTest::newRow("ソ before a line break")
            << "ソ\r\n"
            << QByteArray::fromHex("835C 5C 68 5C 66") << "ソ\r\n";
        // An LF on its own does not end a line for the reader, so it can stand in the file as it
        // is. A lone CR does end one, so it has to be written as the escape.
        QTest::newRow("lone LF") << "a\nb" << QByteArray("a\nb") << "a\nb";
        QTest::newRow("lone CR comes back as a line break")
            << "a\rb" << QByteArray("a\\h\\fb") << "a\r\nb";
        // The emoji is two UTF-16 units but gives a single question mark.
        QTest::newRow("a best fit and a character without one")
            << "é\U0001F600x" << QByteArray("e?x") << "e?x";
        // ¥ is written as its best fit, the byte of a backslash, as on Windows.
        QTest::newRow("¥h¥f written as the escape")
            << "a¥h¥fb" << QByteArray("a\\h\\fb") << "a\r\nb";
        QTest::newRow("Windows-only characters")
            << "\u0080\uF8F3" << QByteArray::fromHex("80 FF") << "\u0080\uF8F3";
        const QString x = QStringLiteral("x");
        const QByteArray bx("x");
        QTest::newRow("20000 characters")
            << x.repeated(20000) << bx.repeated(20000) << x.repeated(20000);
        QTest::newRow("30000, a line break, one more")
            << x.repeated(30000) + "\r\ny" << bx.repeated(30000) + "\\h\\fy"
            << x.repeated(30000) + "\r\ny";
        QTest::newRow("10000 after the first line break")
            << "a\r\n" + x.repeated(10000) << "a\\h\\f" + bx.repeated(10000)
            << "a\r\n" + x.repeated(10000);
        QTest::newRow("9999 after the first line break, the last two a break")
            << "a\r\n" + x.repeated(9997) + "\r\n"
            << "a\\h\\f" + bx.repeated(9997) + "\\h\\f"
            << "a\r\n" + x.repeated(9997) + "\r\n";
        QTest::newRow("escape at 40000")
            << x.repeated(40000) + "\r\nz" << bx.repeated(40000) + "\\h\\fz"
            << x.repeated(40000) + "\r\nz";
    }
    void slotIsWrittenAndReadBack() {
        QFETCH(QString, text);
        QFETCH(QByteArray, line);
        QFETCH(QString, readBack);
        const QString file = path("slot0.txt");
        Window w;
        w.S.slotStore.setText(0, text);
        w.tk.type(0, text);  // the save stores the visible note first
        w.save(file);
        QVERIFY(w.tk.warnings.isEmpty());
        QCOMPARE(contentOf(file), line + kCrLf + kCrLf.repeated(49));
        QCOMPARE(w.S.slotStore.text(0), text);  // the slot itself is not escaped

        Window loaded;
        // The old texts make sure the load really writes: slot 49 must end up empty because its
        // line is empty, not because nothing touched it.
        loaded.fillSlots("old ");
        loaded.load(file);
        QCOMPARE(loaded.S.slotStore.text(0), readBack);
        QCOMPARE(loaded.S.slotStore.text(49), QString());
        Window reloaded;
        reloaded.reload(file);
        QCOMPARE(reloaded.S.slotStore.text(0), readBack);
    }

    // 50 slots with Japanese text, breaks and backslashes, against a file
    // written by hand in code page 932.
    void fiftySlotsAreWrittenByteForByte() {
        Window w;
        for (int i = 0; i < 50; ++i) {
            QString text;
            // Each kind of text comes ten times, in slots i, i + 5, i + 10 and so on. Between them
            // they mix trail bytes 5C with real backslashes, and CR LF with a lone LF.
            switch (i % 5) {
                case 0:
                    text = QStringLiteral("メモ%1").arg(i);
                    break;
                case 1:
                    text = QStringLiteral("一行目\r\n二行目 %1").arg(i);
                    break;
                case 2:
                    text = QStringLiteral("C:\\表\\ソフト\\%1\r\n").arg(i);
                    break;
                case 3:
                    text = QString();
                    break;
                case 4:
                    text = QStringLiteral("~%1 ｶﾅ\n①").arg(i);
                    break;
            }
            w.S.slotStore.setText(i, text);
        }
        // The save stores the visible notes first, so the columns must show the same texts as
        // their slots, or the first slots would be overwritten before they are written out.
        for (int k = 0; k < kColumnCount; ++k) w.tk.type(k, w.S.slotStore.text(k));
        const QString file = path("fifty.txt");
        w.save(file);
        const QString expected = QFINDTESTDATA("../data/memo/fifty_slots.txt");
        QVERIFY2(!expected.isEmpty(), "tests/data/memo/fifty_slots.txt not found");
        const QByteArray want = contentOf(expected);
        // A reference file that is empty or cut short is reported here by its path, ahead of the
        // long comparison of bytes.
        QVERIFY2(want.size() > 500, qPrintable(expected));
        QCOMPARE(contentOf(file).toHex(' '), want.toHex(' '));
        QCOMPARE(w.S.BackFile, file);
    }

    void linesBeyondFiftyAreNotRead() {
        Window w;
        w.fillSlots("old ");
        w.load(put(path("sixty.txt"), numberedLines(60)));
        for (int i = 0; i < 50; ++i)
            QCOMPARE(w.S.slotStore.text(i), QStringLiteral("line %1").arg(i));
        QCOMPARE(w.S.slotStore.text(50), QStringLiteral("old 50"));
    }

    void unterminatedFiftiethLineIsReadWhole() {
        Window w;
        w.load(put(path("unterminated.txt"), numberedLines(49) + "last\\h\\fline"));
        QCOMPARE(w.S.slotStore.text(48), QStringLiteral("line 48"));
        QCOMPARE(w.S.slotStore.text(49), QStringLiteral("last\r\nline"));
    }

    // Reading stops at the first missing line; the slots from there on keep
    // their texts, in both readers.
    void shortFilesFillTheSlotsTheyHave_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QStringList numbered;
        for (int i = 0; i < 49; ++i) numbered << QStringLiteral("line %1").arg(i);
        QTest::newRow("0 bytes") << QByteArray() << QStringList{};
        QTest::newRow("30 lines") << numberedLines(30) << numbered.mid(0, 30);
        QTest::newRow("49 lines") << numberedLines(49) << numbered;
        // Taking off the last two bytes removes only the final CR LF, so there are still 49 lines
        // and slot 49 keeps its old text.
        QTest::newRow("49 lines, the last without its end")
            << numberedLines(49).chopped(2) << numbered;
        // Two CRs in a row give an empty line, which does replace its slot. The CR at the end
        // opens no fifth line, so slot 4 stays "old 4".
        QTest::newRow("lone CRs end lines")
            << QByteArray("a\rb\r\rc\r") << QStringList{"a", "b", "", "c"};
    }
    void shortFilesFillTheSlotsTheyHave() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QString file = put(path("short.txt"), bytes);
        Window loaded, reloaded;
        for (Window* w : {&loaded, &reloaded}) {
            w->fillSlots("old ");
            if (w == &loaded)
                w->load(file);
            else
                w->reload(file);
            for (int i = 0; i < 50; ++i)
                QCOMPARE(w->S.slotStore.text(i),
                         i < lines.size() ? lines[i] : QStringLiteral("old %1").arg(i));
            // The path is remembered even when the file had fewer than 50 lines, or none.
            QCOMPARE(w->S.BackFile, file);
            // With 0 bytes read, the first column still has to show what slot 0 kept, "old 0".
            QCOMPARE(w->tk.columnText(0), w->S.slotStore.text(0));
        }
    }

    // Random bytes: the lines there are read and decoded, the rest fail, and
    // what was read is saved and loaded again unchanged.
    void binaryFileLoadsAndSavesBack() {
        QByteArray bytes;
        // The seed is fixed and quint32 wraps on overflow, so each run gets the same bytes; the
        // top eight bits of the state become the next byte.
        quint32 state = 12345;
        for (int i = 0; i < 20000; ++i) {
            state = state * 1103515245u + 12345u;
            bytes += char(state >> 24);
        }
        Window w;
        w.load(put(path("binary.bin"), bytes));
        QVERIFY(!w.S.slotStore.text(0).isEmpty());
        // The columns must already match the slots here, because the save below stores the visible
        // notes first and would otherwise change what is compared at the end.
        for (int k = 0; k < kColumnCount; ++k) QCOMPARE(w.tk.columnText(k), w.S.slotStore.text(k));
        const QString saved = path("binary-saved.txt");
        w.save(saved);
        QCOMPARE(contentOf(saved).count(kCrLf), qsizetype(50));
        // As many CRs as CR LF pairs means that every CR in the file belongs to a line end and
        // none was left inside a slot's line.
        QCOMPARE(contentOf(saved).count('\r'), qsizetype(50));
        Window again;
        again.load(saved);
        // Texts are compared, not files: decoding random bytes may put substitutes in place of bad
        // ones, so the saved file need not match the first one.
        for (int i = 0; i < 50; ++i) QCOMPARE(again.S.slotStore.text(i), w.S.slotStore.text(i));
    }
};

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestMemoFileBytes)
#include "test_memo_file_bytes.moc"
