// SPDX-License-Identifier: MIT
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QtTest>

#include "qt/column/column_font.h"
#include "qt/column/slot_documents.h"

namespace {

// A slot's document as a column holds it, edited the ways a person edits: a
// snapshot taken at any point reads as the document's joined text then.
struct Edited {
    // Declared before the reference below, which is bound to its document: members are initialised
    // in this order.
    ColumnDocument slot{columnFont()};
    QTextDocument& document = slot.document;

    // characterCount() includes the final paragraph separator, so an empty document gives 0 and
    // the result is the last position a cursor can take.
    int length() const { return document.characterCount() - 1; }
    void insert(int at, const QString& text) {
        QTextCursor c(&document);
        c.setPosition(at);
        c.insertText(text);
    }
    void remove(int at, int count) {
        QTextCursor c(&document);
        c.setPosition(at);
        // The end is clamped because QTextCursor refuses a position past the document's end, which
        // would leave nothing selected: removing 1000 from position 1 stops at length().
        c.setPosition(std::min(at + count, length()), QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    // Goes through a cursor, so the replacement is one more edit that undo can take back, whereas
    // setPlainText() clears the undo history.
    void replaceAll(const QString& text) {
        QTextCursor c(&document);
        c.select(QTextCursor::Document);
        c.insertText(text);
    }
    SnapshotPtr take() { return slot.snapshots.take(document); }
};

// The emoji takes two UTF-16 units, so a random position can fall between them; "\r\n" goes in as
// a single break, and the empty piece makes an insert that changes nothing.
const QString kPieces[] = {QStringLiteral("a"),          QStringLiteral("日本語"),
                           QStringLiteral("\n"),         QStringLiteral("x\ny\nz"),
                           QStringLiteral("\u00a0"),     QStringLiteral("\U0001F600"),
                           QStringLiteral("line\r\nCR"), QStringLiteral("")};

}  // namespace

class TestDocumentSnapshots : public QObject {
    Q_OBJECT
private slots:
    void aSmallEditGivesOnlyWhatChanged_data();
    void aSmallEditGivesOnlyWhatChanged();
    void snapshotsFollowAnyRunOfEdits_data();
    void snapshotsFollowAnyRunOfEdits();
    void aShiftEnterBreakIsReadWhole();
    void aNewTextIsReadWhole();
    void snapshotsNobodyReadsDoNotPileUp();
};

// After the first snapshot, read whole, an edit anywhere (at the start, in
// the middle, across breaks, at the end) gives an edit of it, joined right.
void TestDocumentSnapshots::aSmallEditGivesOnlyWhatChanged_data() {
    // A negative value stands for the end of the text, worked out in the test once the text is
    // set.
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("added");
    QTest::newRow("typed at the end") << -1 << 0 << "!";
    QTest::newRow("typed at the start") << 0 << 0 << "!";
    QTest::newRow("Enter at the start") << 0 << 0 << "\n";
    QTest::newRow("Enter at the end") << -1 << 0 << "\n";
    QTest::newRow("a break removed") << 5 << 1 << "";
    // Takes out "st", the break and "second", so the edit starts and ends inside a line:
    // "firA\nB\n line" is left of the first two lines.
    QTest::newRow("lines replaced by lines") << 3 << 9 << "A\nB\n";
    QTest::newRow("the first line removed") << 0 << 6 << "";
    QTest::newRow("everything but a character removed") << 1 << 1000 << "";
}

void TestDocumentSnapshots::aSmallEditGivesOnlyWhatChanged() {
    QFETCH(int, at);
    QFETCH(int, removed);
    QFETCH(QString, added);
    Edited e;
    e.document.setPlainText(QStringLiteral("first\nsecond line\n\nthird 日本語\nlast"));
    QCOMPARE(e.take()->text(), joinedText(e.document));
    const int position = at < 0 ? e.length() : at;
    // Removal and insertion are separate changes to the document with no snapshot between them, so
    // the next one has to cover both.
    e.remove(position, removed);
    e.insert(position, added);
    const SnapshotPtr s = e.take();
    // Comparing texts alone would also pass if the document had been read afresh.
    QVERIFY2(!s->isWhole(), "the edit was read whole");
    QCOMPARE(s->text(), joinedText(e.document));
    QCOMPARE(e.take(), s);  // nothing changed since: the same snapshot
}

// Random runs of inserts, removals, undos and redos, a snapshot taken after
// every few: each reads as the document does.
void TestDocumentSnapshots::snapshotsFollowAnyRunOfEdits_data() {
    QTest::addColumn<quint32>("run");
    QTest::addColumn<int>("editsASnapshot");
    for (quint32 run = 1; run <= 6; ++run) {
        QTest::addRow("run %u, a snapshot after each edit", run) << run << 1;
        QTest::addRow("run %u, a snapshot after five edits", run) << run << 5;
    }
}

void TestDocumentSnapshots::snapshotsFollowAnyRunOfEdits() {
    QFETCH(quint32, run);
    QFETCH(int, editsASnapshot);
    // Seeded with the run's number, so a failing row repeats with the same edits.
    QRandomGenerator random(run);
    Edited e;
    e.document.setPlainText(QStringLiteral("one\ntwo\nthree"));
    int edited = 0;
    for (int step = 0; step < 600; ++step) {
        const auto piece = [&] { return kPieces[random.bounded(int(std::size(kPieces)))]; };
        // bounded() excludes its upper limit; the + 1 lets an edit fall at the very end.
        const int at = int(random.bounded(e.length() + 1));
        // Two steps in six insert; a full replacement comes about once in 120 steps. Undo or redo
        // with nothing to act on still counts as a step.
        switch (random.bounded(6)) {
            case 0:
            case 1:
                e.insert(at, piece());
                break;
            case 2:
                e.remove(at, int(random.bounded(8)));
                break;
            case 3:
                e.document.undo();
                break;
            case 4:
                e.document.redo();
                break;
            case 5:
                if (random.bounded(20) == 0)
                    e.replaceAll(piece() + piece());
                break;
        }
        if (++edited % editsASnapshot)
            continue;
        const SnapshotPtr s = e.take();
        // The size is asked for before text(), so it has to be right without the text having been
        // requested first.
        QCOMPARE(s->size(), joinedText(e.document).size());
        QCOMPARE(s->text(), joinedText(e.document));
    }
}

// A Shift+Enter break is read back as CR LF like a paragraph's, but stands
// inside a paragraph, where no block count finds it.
void TestDocumentSnapshots::aShiftEnterBreakIsReadWhole() {
    Edited e;
    e.document.setPlainText(QStringLiteral("ab\ncd"));
    // Gives the later snapshots an earlier one to build on.
    e.take();
    e.insert(1, QString(QChar::LineSeparator));
    SnapshotPtr s = e.take();
    QCOMPARE(s->text(), QStringLiteral("a\r\nb\r\ncd"));
    // The edit itself holds no break, but it touches the paragraph where the separator now stands,
    // and that must be enough for a whole read.
    e.insert(0, QStringLiteral("x"));
    s = e.take();
    QVERIFY(s->isWhole());
    QCOMPARE(s->text(), QStringLiteral("xa\r\nb\r\ncd"));
}

void TestDocumentSnapshots::aNewTextIsReadWhole() {
    Edited e;
    e.document.setPlainText(QStringLiteral("old\ntext"));
    e.take();
    e.document.setPlainText(QStringLiteral("a new\ntext, longer"));
    QCOMPARE(e.take()->text(), QStringLiteral("a new\r\ntext, longer"));
    e.replaceAll(QStringLiteral("replaced"));
    QCOMPARE(e.take()->text(), QStringLiteral("replaced"));
}

void TestDocumentSnapshots::snapshotsNobodyReadsDoNotPileUp() {
    Edited e;
    e.document.setPlainText(QStringLiteral("text"));
    e.take();
    int mostNotJoined = 0;
    for (int i = 0; i < 100; ++i) {
        e.insert(e.length(), QStringLiteral("k"));
        // The snapshot is dropped without its text being read, so nothing here asks for the edits
        // to be joined.
        mostNotJoined = std::max(mostNotJoined, e.take()->editsNotJoined());
    }
    // Shows that edits do wait unjoined; if none did, the upper bound below would prove nothing.
    QVERIFY(mostNotJoined > 0);
    QVERIFY(mostNotJoined <= 8);
    // All 100 typed characters must still be there, however often the waiting edits were cut short
    // on the way.
    QCOMPARE(e.take()->text(), QStringLiteral("text") + QString(100, QLatin1Char('k')));
}

QTEST_MAIN(TestDocumentSnapshots)
#include "test_document_snapshots.moc"
