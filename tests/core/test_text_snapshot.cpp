// SPDX-License-Identifier: MIT
#include <QtTest>
#include <thread>

#include "core/text_snapshot.h"

// Checks text snapshots built as a chain: a whole text, then edits that each keep a head and a
// tail of the snapshot beneath and put new text between. Calling text() joins the edits, so the
// cases look at sizes and edit counts before and after that call, and at two threads making it at
// once.
class TestTextSnapshot : public QObject {
    Q_OBJECT
private slots:
    void editsJoinOntoTheirBase_data();
    void editsJoinOntoTheirBase();
    void readingOnTwoThreadsGivesOneText();
    void aReadSnapshotHasNoEditsToJoin();
};

void TestTextSnapshot::editsJoinOntoTheirBase_data() {
    QTest::addColumn<qsizetype>("head");
    QTest::addColumn<QString>("middle");
    QTest::addColumn<qsizetype>("tail");
    QTest::addColumn<QString>("expected");
    // The base is "abcdef".
    QTest::newRow("typed at the end") << qsizetype(6) << "g" << qsizetype(0) << "abcdefg";
    QTest::newRow("typed at the start") << qsizetype(0) << "z" << qsizetype(6) << "zabcdef";
    // Keeps "ab" and "f", so "cde" gives way to "XY".
    QTest::newRow("replaced inside") << qsizetype(2) << "XY" << qsizetype(1) << "abXYf";
    QTest::newRow("removed inside") << qsizetype(1) << "" << qsizetype(2) << "aef";
    QTest::newRow("all replaced") << qsizetype(0) << "\r\n" << qsizetype(0) << "\r\n";
    QTest::newRow("nothing changed") << qsizetype(3) << "" << qsizetype(3) << "abcdef";
}

void TestTextSnapshot::editsJoinOntoTheirBase() {
    QFETCH(qsizetype, head);
    QFETCH(QString, middle);
    QFETCH(qsizetype, tail);
    QFETCH(QString, expected);
    const SnapshotPtr base = TextSnapshot::whole(QStringLiteral("abcdef"));
    const SnapshotPtr edited = TextSnapshot::edited(base, head, middle, tail);
    QCOMPARE(edited->size(), expected.size());
    // Holds even for the row that changes nothing: an edit with an empty middle is still an edit.
    QVERIFY(!edited->isWhole());
    // One more edit on top, joined through both.
    const SnapshotPtr twice = TextSnapshot::edited(edited, 0, QStringLiteral("<"), edited->size());
    // The top snapshot is read first, while the one beneath is still unjoined; the lower two must
    // then still give their own texts.
    QCOMPARE(twice->text(), QLatin1Char('<') + expected);
    QCOMPARE(edited->text(), expected);
    QCOMPARE(base->text(), QStringLiteral("abcdef"));
}

// The keeper's thread joins while the GUI thread may compare: both get the
// same units, and neither sees half a join.
void TestTextSnapshot::readingOnTwoThreadsGivesOneText() {
    const QString big(1 << 20, QLatin1Char('m'));
    // Each round needs a fresh chain, as a snapshot once read has nothing left to join.
    for (int round = 0; round < 50; ++round) {
        SnapshotPtr s = TextSnapshot::whole(big);
        // The first edit makes 1048577 units; the halves of that odd size leave out the middle
        // "k", which the next edit puts back.
        for (int i = 0; i < 4; ++i) s = TextSnapshot::edited(s, s->size() / 2, "k", s->size() / 2);
        QString onOther;
        std::thread other([&] { onOther = s->text(); });
        const QString here = s->text();
        // The other thread writes onOther, so it may be read only after this.
        other.join();
        QCOMPARE(here.size(), s->size());
        QCOMPARE(onOther, here);
    }
}

void TestTextSnapshot::aReadSnapshotHasNoEditsToJoin() {
    const SnapshotPtr base = TextSnapshot::whole(QStringLiteral("ab"));
    const SnapshotPtr one = TextSnapshot::edited(base, 1, "x", 1);
    const SnapshotPtr two = TextSnapshot::edited(one, 0, "y", 3);
    QCOMPARE(base->editsNotJoined(), 0);
    QCOMPARE(two->editsNotJoined(), 2);
    QCOMPARE(one->text(), QStringLiteral("axb"));
    const SnapshotPtr three = TextSnapshot::edited(one, 3, "z", 0);
    // Reading "one" joined its edit, so only the new one counts.
    QCOMPARE(three->editsNotJoined(), 1);
    QCOMPARE(two->text(), QStringLiteral("yaxb"));
    QCOMPARE(two->editsNotJoined(), 0);
}

QTEST_GUILESS_MAIN(TestTextSnapshot)
#include "test_text_snapshot.moc"
