// SPDX-License-Identifier: MIT
#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include "qt/column/line_wrap_rule.h"
#include "qt/column/long_runs.h"

namespace {

// What Qt's own layout makes of a paragraph, wrapped at word boundaries only,
// at a width below one character: every line ends at the next point where
// the layout may break, so the longest line, without the white space that
// hangs at its end, is its longest run.
qsizetype layoutsLongestRun(const QString& paragraph) {
    QTextLayout layout(paragraph);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qsizetype longest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(0.5);
        qsizetype length = line.textLength();
        while (length > 0 && paragraph[line.textStart() + length - 1].isSpace()) --length;
        longest = std::max(longest, length);
    }
    layout.endLayout();
    return longest;
}

QString repeated(const QString& piece, int times) {
    QString s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

QString hex(int length) {
    QString s;
    for (int i = 0; i < length; ++i) s += QLatin1Char("0123456789abcdef"[(i * 7 + 3) % 16]);
    return s;
}

const QString kLongHex = hex(long_runs::kLongRun + 1);

// The wrap modes in which the box's layout saw a text holding a long run.
struct LayoutWatch {
    QPlainTextEdit& box;
    std::vector<QTextOption::WrapMode> modesWithLongRun;
    explicit LayoutWatch(QPlainTextEdit& b) : box(b) {
        QObject::connect(box.document()->documentLayout(), &QAbstractTextDocumentLayout::update,
                         [this] {
                             if (long_runs::holdsLongRun(box.toPlainText()))
                                 modesWithLongRun.push_back(box.wordWrapMode());
                         });
    }
    bool allAnywhere() const {
        return std::all_of(modesWithLongRun.begin(), modesWithLongRun.end(),
                           [](auto m) { return m == QTextOption::WrapAnywhere; });
    }
};

struct Box {
    QPlainTextEdit edit;
    LineWrapRule rule{edit};
    Box() {
        edit.resize(80, 294);
        edit.show();
    }
    void type(const QString& text) { QTest::keyClicks(&edit, text); }
    void moveTo(int position) {
        QTextCursor c = edit.textCursor();
        c.setPosition(position);
        edit.setTextCursor(c);
    }
};

}  // namespace

// The runs without a break point, against Qt's own layout, and the wrap mode
// a box takes from them.
class TestLongRuns : public QObject {
    Q_OBJECT

private slots:
    // A run counted is never shorter than the layout's own, so no text that
    // the layout would take the square of its length to wrap at word
    // boundaries passes for ordinary text; for ordinary text both agree.
    void runsAreNeverShorterThanTheLayouts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("same");
        QTest::newRow("words") << QStringLiteral("the quick brown fox jumps") << true;
        QTest::newRow("spaces only") << QStringLiteral("    ") << true;
        QTest::newRow("a hash and a name") << "sha256 " + hex(64) + "  name" << true;
        QTest::newRow("spaces between") << QStringLiteral("a  b   c") << true;
        QTest::newRow("ideographic space") << QStringLiteral("一行目　二行目") << true;
        QTest::newRow("Japanese") << QStringLiteral("吾輩は猫である。名前はまだ無い。") << false;
        QTest::newRow("katakana, long vowel, small kana")
            << QStringLiteral("コンピューターのファイル") << false;
        QTest::newRow("Korean words") << QStringLiteral("한국어 텍스트 입니다") << true;
        QTest::newRow("numbers") << QStringLiteral("12 34 56 78") << true;
        QTest::newRow("hex hash") << hex(200) << true;
        QTest::newRow("no-break spaces") << QStringLiteral("a\u00a0b\u202fc\u2007d e") << true;
        QTest::newRow("line separator") << QStringLiteral("x\u2028y z") << true;
        QTest::newRow("Hangul without spaces") << repeated(QStringLiteral("한국어"), 30) << true;
        QTest::newRow("Hangul and Latin") << QStringLiteral("한국abc한국 가") << true;
        QTest::newRow("mark after a space") << QStringLiteral("a \u0301b \u0301c") << false;
        QTest::newRow("emoji modifier after a space")
            << QStringLiteral("あ \U0001F3FB あ \U0001F3FB") << true;
        QTest::newRow("opening brackets") << QStringLiteral("( ( ( ( x") << true;
        QTest::newRow("hyphens") << QStringLiteral("a-b-c-d-e") << false;
        QTest::newRow("address") << QStringLiteral("https://example.org/a/b?c=d") << false;
        QTest::newRow("tabs") << QStringLiteral("a\tb\tc") << false;
        QTest::newRow("zero-width space") << QStringLiteral("a\u200bb\u200bc") << false;
    }
    void runsAreNeverShorterThanTheLayouts() {
        QFETCH(QString, text);
        QFETCH(bool, same);
        const qsizetype layouts = layoutsLongestRun(text);
        const qsizetype counted = long_runs::longestRun(text);
        QVERIFY2(counted >= layouts,
                 qPrintable(QStringLiteral("%1 < %2").arg(counted).arg(layouts)));
        if (same)
            QCOMPARE(counted, layouts);
    }

    // Random mixes of the characters whose breaks are the hardest to tell:
    // spaces of every kind, marks, joiners, Hangul, kana, brackets, emoji.
    void mixedCharactersNeverGiveAShorterRun() {
        const std::vector<char32_t> pool = {
            'a',    'Z',    '1',    ' ',     '(',     ')',     '-',     '/',    '.',    '!',
            '"',    '$',    '%',    '+',     '\t',    0xA0,    0x2007,  0x202F, 0x200B, 0x200D,
            0xAD,   0x3000, 0x3001, 0x3002,  0x300C,  0x300D,  0x3042,  0x3041, 0x30A2, 0x30FC,
            0x4E00, 0x4E8C, 0xAC00, 0xAC01,  0x1100,  0x1161,  0x11A8,  0x3131, 0x0301, 0x3099,
            0x05D0, 0x0627, 0x0E01, 0x1F600, 0x1F3FB, 0x1F1EF, 0x1F1F5, 0xFF08, 0xFF09, 0xFF01,
            0x2014, 0x2026, 0x20AC, 0x00B4,  0xFE0F,  0x2060,  0xFEFF,  0x2028, 0x5E,   0x20000};
        QRandomGenerator random(11);
        for (int round = 0; round < 5000; ++round) {
            QString text;
            const int length = 2 + random.bounded(40);
            for (int k = 0; k < length; ++k) {
                const char32_t c = pool[random.bounded(int(pool.size()))];
                text += QString::fromUcs4(&c, 1);
            }
            const qsizetype layouts = layoutsLongestRun(text);
            const qsizetype counted = long_runs::longestRun(text);
            if (counted < layouts) {
                QString units;
                for (QChar c : text)
                    units += QStringLiteral(" %1").arg(c.unicode(), 4, 16, QChar('0'));
                QFAIL(qPrintable(
                    QStringLiteral("run %1 < %2 in%3").arg(counted).arg(layouts).arg(units)));
            }
        }
    }

    void longRunsAndWhereTheyStart_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::vector<qsizetype>>("starts");
        const QString atLimit = hex(long_runs::kLongRun);
        QTest::newRow("empty") << QString() << std::vector<qsizetype>{};
        QTest::newRow("at the limit") << atLimit << std::vector<qsizetype>{};
        QTest::newRow("at the limit, then spaces") << atLimit + "  x" << std::vector<qsizetype>{};
        QTest::newRow("at the limit, then a no-break space")
            << atLimit + QChar(0xA0) << std::vector<qsizetype>{0};
        QTest::newRow("one past") << kLongHex << std::vector<qsizetype>{0};
        QTest::newRow("after words") << "ab cd " + kLongHex + " ef" << std::vector<qsizetype>{6};
        QTest::newRow("line ends end runs")
            << atLimit + '\n' + atLimit + '\r' + atLimit + QChar(0x2029) + atLimit
            << std::vector<qsizetype>{};
        QTest::newRow("in the third paragraph")
            << "a\nb\r" + kLongHex + "\nc" << std::vector<qsizetype>{4};
        QTest::newRow("two") << kLongHex + "\n" + kLongHex
                             << std::vector<qsizetype>{0, kLongHex.size() + 1};
        QTest::newRow("one past, last after short lines")
            << "ab\r\ncd\r\n" + kLongHex << std::vector<qsizetype>{8};
        QTest::newRow("at the limit, last after short lines")
            << "ab\r\ncd\r\n" + atLimit << std::vector<qsizetype>{};
        QTest::newRow("one past, between line ends")
            << atLimit + "\r\n" + kLongHex + QChar(0x2029) + "x"
            << std::vector<qsizetype>{atLimit.size() + 2};
        QTest::newRow("one past, after words in a long paragraph")
            << repeated(QStringLiteral("word "), 20) + kLongHex + "\n"
            << std::vector<qsizetype>{100};
    }

    // Whether a text holds a long run is told without looking at the
    // paragraphs too short to hold one; it must agree with the full count.
    void holdingALongRunAgreesWithTheLongestRun() {
        // Runs near the limit: 32 + 33 is one past it.
        const QString pieces[] = {QStringLiteral("\r\n"),
                                  QStringLiteral("\n"),
                                  QStringLiteral("\r"),
                                  QString(QChar(0x2029)),
                                  QStringLiteral(" "),
                                  QStringLiteral("吾輩"),
                                  hex(1),
                                  hex(32),
                                  hex(33)};
        QRandomGenerator random(5);
        for (int round = 0; round < 5000; ++round) {
            QString text;
            const int count = 1 + random.bounded(12);
            for (int k = 0; k < count; ++k) text += pieces[random.bounded(int(std::size(pieces)))];
            const bool holds = long_runs::longestRun(text) > long_runs::kLongRun;
            QVERIFY2(long_runs::holdsLongRun(text) == holds, qPrintable(text));
            QVERIFY2(long_runs::longRunStarts(text).empty() == !holds, qPrintable(text));
        }
    }
    void longRunsAndWhereTheyStart() {
        QFETCH(QString, text);
        QFETCH(std::vector<qsizetype>, starts);
        QCOMPARE(long_runs::longRunStarts(text), starts);
        QCOMPARE(long_runs::holdsLongRun(text), !starts.empty());
    }

    // A text set by the program is laid out once, in the mode it needs.
    void setTextChoosesTheMode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("anywhere");
        QTest::newRow("words") << repeated(QStringLiteral("word "), 500) << false;
        QTest::newRow("Japanese") << repeated(QStringLiteral("吾輩は猫である。"), 500) << false;
        QTest::newRow("a hash") << hex(100000) << true;
        QTest::newRow("a hash in the third paragraph")
            << "one\ntwo" + QString(QChar(0x2029)) + kLongHex + "\nfour" << true;
    }
    void setTextChoosesTheMode() {
        QFETCH(QString, text);
        QFETCH(bool, anywhere);
        Box box;
        box.rule.setPlainText(anywhere ? QStringLiteral("short") : kLongHex);  // the other mode
        QCOMPARE(box.rule.wrapsAnywhere(), !anywhere);
        LayoutWatch watch(box.edit);
        box.rule.setPlainText(text);
        QCOMPARE(box.edit.toPlainText(), text.replace(QChar(0x2029), QLatin1Char('\n')));
        QCOMPARE(box.rule.wrapsAnywhere(), anywhere);
        QCOMPARE(box.edit.wordWrapMode(),
                 anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
        QVERIFY(watch.allAnywhere());
        QCOMPARE(watch.modesWithLongRun.size(), std::size_t(anywhere ? 1 : 0));
    }

    // Typing, deleting, pasting, undo and redo: the mode follows the
    // paragraphs an edit touches, and a long run is never laid out at word
    // boundaries.
    void editsFollowTheRule() {
        Box box;
        LayoutWatch watch(box.edit);
        const QString atLimit = hex(long_runs::kLongRun);
        box.rule.setPlainText(atLimit + "\nsecond\nthird");
        QVERIFY(!box.rule.wrapsAnywhere());

        box.edit.setFocus();
        box.moveTo(atLimit.size());
        box.type(QStringLiteral("f"));  // the run is now one past the limit
        QVERIFY(box.rule.wrapsAnywhere());
        box.moveTo(int(atLimit.size()) + 9);  // in "second"
        box.type(QStringLiteral(" more"));
        QVERIFY(box.rule.wrapsAnywhere());
        QTest::keyClick(&box.edit, Qt::Key_Backspace);
        QVERIFY(box.rule.wrapsAnywhere());  // the long run is still in the first paragraph

        box.moveTo(10);
        box.type(QStringLiteral(" "));  // breaks the long run in two
        QVERIFY(!box.rule.wrapsAnywhere());
        QTest::keyClick(&box.edit, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(box.rule.wrapsAnywhere());
        QTest::keyClick(&box.edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!box.rule.wrapsAnywhere());

        box.moveTo(int(box.edit.document()->characterCount()) - 1);
        box.edit.insertPlainText("\nnew " + hex(5000) + " end");  // a paste
        QVERIFY(box.rule.wrapsAnywhere());
        QTest::keyClick(&box.edit, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!box.rule.wrapsAnywhere());

        box.edit.selectAll();
        box.edit.insertPlainText(kLongHex);
        QVERIFY(box.rule.wrapsAnywhere());
        box.edit.selectAll();
        QTest::keyClick(&box.edit, Qt::Key_Delete);
        QVERIFY(!box.rule.wrapsAnywhere());

        QVERIFY(!watch.modesWithLongRun.empty());
        QVERIFY(watch.allAnywhere());
    }

    // A paragraph that held a long run in an earlier text leaves no trace.
    void aNewTextForgetsTheOldRuns() {
        Box box;
        box.rule.setPlainText("a\n" + kLongHex + "\nc");
        QVERIFY(box.rule.wrapsAnywhere());
        box.rule.setPlainText(QStringLiteral("a\nb\nc"));
        QVERIFY(!box.rule.wrapsAnywhere());
        box.edit.setFocus();
        box.moveTo(3);
        QTest::keyClick(&box.edit, Qt::Key_Backspace);
        QVERIFY(!box.rule.wrapsAnywhere());
        for (QTextBlock b = box.edit.document()->begin(); b.isValid(); b = b.next())
            QVERIFY(b.userState() != 1);
    }
};

QTEST_MAIN(TestLongRuns)
#include "test_long_runs.moc"
