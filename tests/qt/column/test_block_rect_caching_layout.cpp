// SPDX-License-Identifier: MIT
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "qt/column/column_box.h"

namespace {

// Hexadecimal digits without a break point (wrapped anywhere), or words.
QString longParagraph(int characters, bool words) {
    QString s;
    s.reserve(characters);
    for (int i = 0; s.size() < characters; ++i)
        s += words ? QStringLiteral("word%1 ").arg(i % 97) : QString::number(i % 16, 16);
    s.truncate(characters);
    return s;
}

}  // namespace

// A column's document layout remembers its long paragraphs' rectangles; the
// rectangle it gives must always be the one Qt's plain-text layout works out
// from the paragraph's lines as they are now, through edits, changes of
// width and of wrap mode, and documents swapped in and out.
class TestBlockRectCachingLayout : public QObject {
    Q_OBJECT

    QWidget window_;
    int logicalFocus_ = -1;
    ColumnBox* box_ = nullptr;

    void paint() { box_->viewport()->repaint(); }

    // Every paragraph's rectangle as the box's layout gives it, asked twice
    // (once to be remembered, once from memory), against Qt's own working.
    static void compareWithQt(QTextDocument* doc) {
        auto* layout = qobject_cast<QPlainTextDocumentLayout*>(doc->documentLayout());
        QVERIFY(layout);
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            for (int ask = 0; ask < 2; ++ask) {
                const QRectF given = layout->blockBoundingRect(b);
                const QRectF worked = layout->QPlainTextDocumentLayout::blockBoundingRect(b);
                if (given != worked)
                    qWarning() << "paragraph" << b.blockNumber() << "ask" << ask;
                QCOMPARE(given, worked);
            }
        }
    }
    void paintAndCompare() {
        paint();
        compareWithQt(box_->document());
    }

private slots:
    void init() {
        box_ = new ColumnBox(0, logicalFocus_, &window_);
        box_->setGeometry(0, 0, 81, 200);
        window_.resize(130, 200);
        box_->show();
        window_.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window_));
        box_->setFocus();
    }
    void cleanup() {
        delete box_;
        logicalFocus_ = -1;
    }

    void theRectFollowsEachChange_data() {
        QTest::addColumn<bool>("words");
        QTest::newRow("no break point") << false;
        QTest::newRow("words") << true;
    }
    void theRectFollowsEachChange() {
        QFETCH(bool, words);
        const QString text = longParagraph(20000, words);
        box_->setText(text + QStringLiteral("\r\nshort\r\n") + text);
        paintAndCompare();
        QVERIFY(box_->document()->firstBlock().layout()->lineCount() >= 64);

        // Typed into the long paragraph: a line more.
        QTextCursor c(box_->document());
        c.setPosition(100);
        c.insertText(QString(40, QLatin1Char('a')));
        paintAndCompare();
        // Some lines taken out of it, the same paragraphs after it.
        c.setPosition(50);
        c.setPosition(400, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        paintAndCompare();

        // A paragraph before the long ones moves them to other numbers.
        c.setPosition(0);
        c.insertText(QStringLiteral("x\n"));
        paintAndCompare();
        // The last paragraph goes: the long one before it is the last now,
        // with the bottom margin.
        c.movePosition(QTextCursor::End);
        c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        paintAndCompare();

        // Narrower and wider, by a pixel and by many; each paragraph laid
        // out again before its rectangle is asked for.
        for (int width : {80, 81, 60, 140}) {
            box_->resize(width, 200);
            auto* layout =
                qobject_cast<QPlainTextDocumentLayout*>(box_->document()->documentLayout());
            for (QTextBlock b = box_->document()->begin(); b.isValid(); b = b.next())
                layout->ensureBlockLayout(b);
            compareWithQt(box_->document());
            paintAndCompare();
        }

        // A run without a break point typed into words wraps all anywhere.
        c.setPosition(10);
        c.insertText(QString(300, QLatin1Char('f')));
        paintAndCompare();
        // A bigger font lays out every paragraph again.
        QFont bigger = box_->font();
        bigger.setPointSize(bigger.pointSize() + 3);
        box_->setFont(bigger);
        box_->document()->setDefaultFont(bigger);
        paintAndCompare();
        // Undone: the text as it was set.
        while (box_->document()->isUndoAvailable()) box_->document()->undo();
        paintAndCompare();
    }

    // The slots' documents as a page switch shows them: each is given a new
    // layout while hidden, and is laid out at the box's width when back.
    void swappedDocumentsGiveTheirOwnRects() {
        box_->showSlotText(0, longParagraph(30000, false));
        paintAndCompare();
        QTextDocument* first = box_->document();
        box_->showSlotText(10, longParagraph(15000, true) + QStringLiteral("\r\nend"));
        paintAndCompare();
        box_->resize(70, 200);
        paintAndCompare();
        box_->showSlotText(0, longParagraph(30000, false));
        QCOMPARE(box_->document(), first);
        paintAndCompare();
        box_->beginNewHistories();
        paintAndCompare();
    }
};

QTEST_MAIN(TestBlockRectCachingLayout)
#include "test_block_rect_caching_layout.moc"
