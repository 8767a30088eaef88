// SPDX-License-Identifier: MIT
#include <QLineEdit>
#include <QtTest>

#include "qt/find_line.h"
#include "support/started_strip.h"

// The find line on the real strip: Ctrl+F opens it below the strip with the
// keyboard in it, typing counts the snippets that hold the text, Enter and F3
// show the next one in its column, Esc gives the keyboard back to the strip.
class TestFindLine : public QObject {
    Q_OBJECT

    static FindLine* openLine(StartedStrip& s, QWidget* from) {
        QTest::keyClick(from, Qt::Key_F, Qt::ControlModifier);
        FindLine* line = s.w.findLine();
        // A tool window counts as active with its parent: the keyboard tells.
        if (!line || !QTest::qWaitFor([line] { return line->line()->hasFocus(); }))
            return nullptr;
        return line;
    }
    static QString selected(const ColumnBox* c) { return c->textCursor().selectedText(); }

private slots:
    void findsOnAnotherPageAndGivesTheFocusBack_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("F3") << int(Qt::Key_F3);
    }
    void findsOnAnotherPageAndGivesTheFocusBack() {
        QFETCH(int, key);
        StartedStrip s;
        store::SlotStore& stored = s.form.state().slotStore;
        stored.setText(37, QStringLiteral("line one\r\nthe ＷＯＲＤ and word"));
        s.col(2)->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(s.col(2), QStringLiteral("typed on I"));
        QVERIFY(!s.w.findLine());  // no window before the first Ctrl+F

        FindLine* line = openLine(s, s.col(2));
        QVERIFY(line);
        QVERIFY(line->line()->hasFocus());
        QVERIFY(line->geometry().top() > s.w.geometry().bottom());  // below the strip
        QCOMPARE(line->line()->accessibleName(), QStringLiteral("メモの検索"));
        QTest::keyClicks(line->line(), QStringLiteral("word"));
        QCOMPARE(line->status(), QStringLiteral("1 件"));
        QCOMPARE(s.note(), 0);

        QTest::keyClick(line->line(), Qt::Key(key));
        QCOMPARE(s.note(), 3);
        QCOMPARE(s.col(2)->text(), QString());  // page IV in the columns
        QCOMPARE(stored.text(2), QStringLiteral("typed on I"));
        QCOMPARE(selected(s.col(7)), QStringLiteral("ＷＯＲＤ"));
        QVERIFY(!s.col(2)->textCursor().hasSelection());
        QVERIFY(line->line()->hasFocus());  // the keyboard stays in the line
        QCOMPARE(s.w.focusWidget(), s.col(7));
        QTest::keyClick(line->line(), Qt::Key(key));
        QCOMPARE(selected(s.col(7)), QStringLiteral("word"));
        QCOMPARE(line->line()->text(), QStringLiteral("word"));

        QTest::keyClick(line->line(), Qt::Key_Escape);
        QVERIFY(!line->isVisible());
        QVERIFY(QTest::qWaitFor([&s] { return QApplication::focusWidget() == s.col(7); }));
        QCOMPARE(selected(s.col(7)), QStringLiteral("word"));
        QCOMPARE(stored.text(37), QStringLiteral("line one\r\nthe ＷＯＲＤ and word"));
        QCOMPARE(s.col(7)->text(), stored.text(37));
    }

    void saysWhenNothingIsFound() {
        StartedStrip s;
        s.col(0)->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(s.col(0), QStringLiteral("snippet"));
        FindLine* line = openLine(s, s.col(0));
        QVERIFY(line);
        QTest::keyClicks(line->line(), QStringLiteral("absent"));
        QCOMPARE(line->status(), QStringLiteral("見つかりません"));
        QTest::keyClick(line->line(), Qt::Key_Return);
        QCOMPARE(line->status(), QStringLiteral("見つかりません"));
        QCOMPARE(s.note(), 0);
        QCOMPARE(s.col(0)->text(), QStringLiteral("snippet"));
        line->line()->clear();
        QTest::keyClicks(line->line(), QStringLiteral("SNIP"));
        QCOMPARE(line->status(), QStringLiteral("1 件"));
        // Opened again, the line holds its text, all selected, and counts anew.
        QTest::keyClick(line->line(), Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&s] { return s.col(0)->hasFocus(); }));
        s.col(0)->selectAll();
        QTest::keyClicks(s.col(0), QStringLiteral("x"));
        line = openLine(s, s.col(0));
        QVERIFY(line);
        QCOMPARE(line->line()->selectedText(), QStringLiteral("SNIP"));
        QCOMPARE(line->status(), QStringLiteral("見つかりません"));
    }
};

QTEST_MAIN(TestFindLine)
#include "test_find_line.moc"
