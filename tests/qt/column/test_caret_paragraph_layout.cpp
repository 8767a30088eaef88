// SPDX-License-Identifier: MIT
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

#include "qt/column/column_box.h"

namespace {

// Reads the paragraph layout's cacheEnabled() flag, which stands for "kept" throughout these
// tests. The number must be that of an existing paragraph: an invalid block has no layout to ask.
bool kept(const QTextDocument* doc, int blockNumber) {
    return doc->findBlockByNumber(blockNumber).layout()->cacheEnabled();
}

// Adds up the flags, true counting as 1. A count of 1 together with kept() on one paragraph shows
// that no other is kept.
int keptCount(const QTextDocument* doc) {
    int n = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) n += b.layout()->cacheEnabled();
    return n;
}

}  // namespace

// A column keeps the layout of the paragraph holding its caret while it has
// the focus, so that the caret's blinking does not take a long paragraph
// apart again; no other paragraph and no unfocused column keeps one.
class TestCaretParagraphLayout : public QObject {
    Q_OBJECT

    QWidget window_;
    int logicalFocus_ = -1;
    ColumnBox* box_ = nullptr;
    QWidget* other_ = nullptr;

    // repaint() paints before it returns, where update() would only queue it, so the checks can
    // follow at once.
    void paint() { box_->viewport()->repaint(); }

private slots:
    void init() {
        box_ = new ColumnBox(0, logicalFocus_, &window_);
        box_->setGeometry(0, 0, 81, 200);
        other_ = new QWidget(&window_);
        other_->setFocusPolicy(Qt::StrongFocus);
        other_->setGeometry(100, 0, 20, 20);
        window_.resize(130, 200);
        box_->show();
        other_->show();
        window_.show();
        window_.activateWindow();
        // A widget has the focus only while its window is active, so this wait must come before
        // setFocus() and the check on it.
        QVERIFY(QTest::qWaitForWindowActive(&window_));
        box_->setFocus();
        QVERIFY(box_->hasFocus());
    }
    void cleanup() {
        // The window outlives each test, so its children are deleted here and do not pile up in
        // it.
        delete box_;
        delete other_;
        logicalFocus_ = -1;
    }

    // The caret goes from paragraph 0 to 2. The second count of 1 shows that paragraph 0 was let
    // go.
    void followsTheCaretFromParagraphToParagraph() {
        box_->setText(QStringLiteral("first\r\nsecond\r\nthird"));
        paint();
        QVERIFY(kept(box_->document(), 0));
        QCOMPARE(keptCount(box_->document()), 1);

        // textCursor() gives a copy: the caret moves only when setTextCursor() hands it back.
        QTextCursor c = box_->textCursor();
        c.setPosition(box_->document()->findBlockByNumber(2).position());
        box_->setTextCursor(c);
        paint();
        QVERIFY(kept(box_->document(), 2));
        QCOMPARE(keptCount(box_->document()), 1);
    }

    void aTextSetAnewIsKeptAtItsFirstPaint() {
        box_->setText(QStringLiteral("before"));
        paint();
        box_->setText(QString(5000, QLatin1Char('f')));
        QCOMPARE(keptCount(box_->document()), 0);  // new paragraphs, not yet painted
        paint();
        QVERIFY(kept(box_->document(), 0));
    }

    void anUnfocusedColumnKeepsNone() {
        box_->setText(QStringLiteral("one\r\ntwo"));
        paint();
        other_->setFocus();
        QVERIFY(!box_->hasFocus());
        paint();
        QCOMPARE(keptCount(box_->document()), 0);
        box_->setFocus();
        paint();
        QVERIFY(kept(box_->document(), 0));
    }

    void aDocumentSwappedInIsKeptAndTheOldOneLetGo() {
        QTextDocument one, two;
        for (QTextDocument* d : {&one, &two}) {
            // A plain-text edit takes only documents with this kind of layout, so it is set before
            // the box gets them.
            d->setDocumentLayout(new QPlainTextDocumentLayout(d));
            d->setPlainText(QStringLiteral("a\nb\nc"));
        }
        // Declared after the documents, so it runs before they are destroyed, also when a failed
        // check returns early: the box is back on a document of its own by then.
        const auto ownAgain = qScopeGuard([&] { box_->setDocument(nullptr); });
        box_->setDocument(&one);
        paint();
        QVERIFY(kept(&one, 0));

        box_->setDocument(&two);
        QTextCursor c(&two);
        // Position 2: "a" is at 0 and its paragraph break at 1.
        c.setPosition(two.findBlockByNumber(1).position());
        box_->setTextCursor(c);
        paint();
        QVERIFY(kept(&two, 1));
        QCOMPARE(keptCount(&two), 1);
        QCOMPARE(keptCount(&one), 0);
    }

    // A document that goes while another is shown (a slot's, at a load) is
    // not touched by the next paint.
    void aDocumentDeletedMeanwhileIsLeftAlone() {
        // On the heap, so that it can be deleted while the box and the other document live on.
        auto* gone = new QTextDocument;
        gone->setDocumentLayout(new QPlainTextDocumentLayout(gone));
        gone->setPlainText(QStringLiteral("gone"));
        QTextDocument other;
        other.setDocumentLayout(new QPlainTextDocumentLayout(&other));
        other.setPlainText(QStringLiteral("other"));
        const auto ownAgain = qScopeGuard([&] { box_->setDocument(nullptr); });
        box_->setDocument(gone);
        paint();
        QVERIFY(kept(gone, 0));
        box_->setDocument(&other);
        // No paint comes between the swap and this, so the next one is the first since the swap.
        delete gone;
        paint();
        QVERIFY(kept(&other, 0));
    }

    // The slots' own documents, as a page switch and a load show them.
    void eachSlotsDocumentIsKeptInTurn() {
        box_->showSlotText(0, QStringLiteral("page one"));
        paint();
        // Valid only until beginNewHistories() below, so the last check on it comes before that
        // call.
        const QTextDocument* first = box_->document();
        QVERIFY(kept(first, 0));
        // Slot 10 is column 0 on the second page, at ten columns a page.
        box_->showSlotText(10, QStringLiteral("page two"));
        paint();
        QVERIFY(box_->document() != first);
        QVERIFY(kept(box_->document(), 0));
        QCOMPARE(keptCount(first), 0);
        box_->beginNewHistories();  // every slot's document goes
        paint();
        box_->showSlotText(0, QStringLiteral("page one"));
        paint();
        QVERIFY(kept(box_->document(), 0));
    }
};

// Makes the application before the test object, whose QWidget member needs one.
QTEST_MAIN(TestCaretParagraphLayout)
#include "test_caret_paragraph_layout.moc"
