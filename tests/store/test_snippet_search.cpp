// SPDX-License-Identifier: MIT
#include <QtTest>

#include "store/slot_store.h"
#include "store/snippet_search.h"
#include "support/fake_toolkit.h"

using store::SnippetPlace;
using store::TextRange;

// The found column of the table below holds this type, and Qt Test passes table data through Qt's
// meta-type system.
Q_DECLARE_METATYPE(std::optional<TextRange>)

// Finding a text in the snippets: what reads alike, where a find lands in
// the text as the column holds it, and the order of finds over the pages.
class TestSnippetSearch : public QObject {
    Q_OBJECT

    static std::optional<TextRange> at(qsizetype start, qsizetype length) {
        // Start and length count UTF-16 units of the text as it is held, not of its folded form
        // and not of the query.
        return TextRange{start, length};
    }

private slots:
    void findsWhatReadsAlike_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<qsizetype>("from");
        QTest::addColumn<std::optional<TextRange>>("found");
        const std::optional<TextRange> none;
        QTest::newRow("plain") << "an address here"
                               << "address" << qsizetype(0) << at(3, 7);
        QTest::newRow("upper case typed") << "an address"
                                          << "ADDRESS" << qsizetype(0) << at(3, 7);
        QTest::newRow("upper case held") << "An ADDRESS"
                                         << "address" << qsizetype(0) << at(3, 7);
        QTest::newRow("full-width held") << "住所 Ｔｏｋｙｏ 1"
                                         << "tokyo" << qsizetype(0) << at(3, 5);
        QTest::newRow("full-width typed, upper") << "住所 tokyo"
                                                 << "ＴＯＫＹＯ" << qsizetype(0) << at(3, 5);
        QTest::newRow("full-width digits") << "〒１００－０００１"
                                           << "100" << qsizetype(0) << at(1, 3);
        QTest::newRow("half-width katakana held") << "ｶﾀｶﾅ"
                                                  << "カタカナ" << qsizetype(0) << at(0, 4);
        // The half-width sound mark belongs to its kana: "ｶﾞ" is "ガ", two units.
        QTest::newRow("half-width voiced kana") << "ｶﾞｲﾄﾞ"
                                                << "ガイド" << qsizetype(0) << at(0, 5);
        // The reverse of the row above: five units are typed, but the length is 3, as the text
        // holds the word in three.
        QTest::newRow("voiced kana typed half-width") << "ガイド"
                                                      << "ｶﾞｲﾄﾞ" << qsizetype(0) << at(0, 3);
        // "ガ" is one character once normalized, so the plain kana is not found as a part of it.
        QTest::newRow("a kana is not its voiced kana") << "ガイド"
                                                       << "カ" << qsizetype(0) << none;
        // The first word spells its last letter as an e and a combining accent. It matches the
        // query of four units but takes up five, and it is found before the composed word behind
        // it.
        QTest::newRow("combining accent") << "cafe\u0301 caf\u00e9"
                                          << "caf\u00e9" << qsizetype(0) << at(0, 5);
        QTest::newRow("a letter is not its accented letter") << "caf\u00e9"
                                                             << "cafe" << qsizetype(0) << none;
        QTest::newRow("Greek capitals") << "ΑΘΗΝΑ"
                                        << "αθηνα" << qsizetype(0) << at(0, 5);
        // The emoji is a surrogate pair and counts as two units; with the space after it the x
        // stands at 3.
        QTest::newRow("beyond the BMP") << "\U0001F600 x"
                                        << "X" << qsizetype(0) << at(3, 1);
        // One character folds to two letters here. The range can only cover the character whole,
        // so its length is 1 though two letters were typed.
        QTest::newRow("a ligature holds its letters") << "\uFB01le"
                                                      << "fi" << qsizetype(0) << at(0, 1);
        // The line break counts as the two units it is stored as: 3 + 2 = 5.
        QTest::newRow("across a line break") << "one\r\ntwo"
                                             << "two" << qsizetype(0) << at(5, 3);
        // The find at 0 begins before the starting place and is passed over; the next one begins
        // at 3.
        QTest::newRow("from a place") << "ab ab ab"
                                      << "ab" << qsizetype(1) << at(3, 2);
        // A find that begins exactly at the starting place counts.
        QTest::newRow("from the last place") << "ab ab ab"
                                             << "ab" << qsizetype(6) << at(6, 2);
        QTest::newRow("from past the last") << "ab ab ab"
                                            << "ab" << qsizetype(7) << none;
        // A starting place beyond the text is allowed and finds nothing; findNext() may hold such
        // a place after an edit.
        QTest::newRow("from past the end") << "ab"
                                           << "ab" << qsizetype(9) << none;
        QTest::newRow("not there") << "an address"
                                   << "phone" << qsizetype(0) << none;
        // An empty query finds nothing, rather than matching at every place.
        QTest::newRow("empty query") << "an address"
                                     << "" << qsizetype(0) << none;
        QTest::newRow("empty text") << ""
                                    << "a" << qsizetype(0) << none;
        QTest::newRow("full-width punctuation") << "ｗｈｙ？！"
                                                << "WHY?!" << qsizetype(0) << at(0, 5);
        // The wide space U+3000 normalizes to a plain space, so either one finds the other.
        QTest::newRow("ideographic space") << "東京\u3000都"
                                           << "東京 都" << qsizetype(0) << at(0, 4);
        QTest::newRow("Japanese punctuation") << "はい、いいえ。"
                                              << "、いいえ" << qsizetype(0) << at(2, 4);
        QTest::newRow("Japanese in Japanese") << "東京都千代田区"
                                              << "千代田" << qsizetype(0) << at(3, 3);
    }
    void findsWhatReadsAlike() {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(qsizetype, from);
        QFETCH(std::optional<TextRange>, found);
        QCOMPARE(store::findInText(text, query, from), found);
    }

    // Each character of the BMP alone folds as NFKC, case folding and NFKC
    // again make it, whichever way the folding takes for it.
    void everyCharacterFoldsAsNormalizedAndCaseFolded() {
        // Surrogates are left out because half a pair is no character by itself.
        for (char32_t c = 1; c <= 0xFFFF; ++c) {
            if (QChar::isSurrogate(c))
                continue;
            const QString alone{QChar(char16_t(c))};
            // Normalizing comes a second time because case folding can leave text that is no
            // longer in normal form.
            const QString expected = alone.normalized(QString::NormalizationForm_KC)
                                         .toCaseFolded()
                                         .normalized(QString::NormalizationForm_KC);
            // A plain comparison with QFAIL lets the message name the code point, which two folded
            // texts alone would not tell.
            if (store::foldedForFinding(alone) != expected)
                QFAIL(qPrintable(QStringLiteral("U+%1 folds to '%2', not '%3'")
                                     .arg(uint(c), 4, 16, QLatin1Char('0'))
                                     .arg(store::foldedForFinding(alone), expected)));
        }
    }

    // The snippets of the five notes, those of the note shown as the columns
    // hold them, the others as stored; each find goes on after the last,
    // round to the first again.
    void findsGoOnThroughTheNotesAndRound() {
        FakeToolkit tk;
        store::SlotStore S;
        S.setNote(1);
        S.setText(3, QStringLiteral("key on I"));
        S.setText(37, QStringLiteral("KEY and ｋｅｙ on IV"));
        // Slot 12 is column 2 of note 1, the note shown. For that note the columns count and not
        // the slots, so this text must not be found and the typed one must.
        S.setText(12, QStringLiteral("stored key, not shown"));  // the column holds other text
        tk.type(2, QStringLiteral("typed key"));
        // Slot 155 lies in memo group 3, and the search stays within the group shown, here group
        // 0.
        S.setText(150 + 5, QStringLiteral("key in another memo group"));
        store::SnippetSearch search;
        search.lookFor(QStringLiteral("Key"), S.note());
        // Snippets are counted, not finds: slot 37 holds the word twice but counts once.
        QCOMPARE(search.snippetsHolding(S, tk), 3);
        // The order starts at the note shown: column 2 of note 1, both places in column 7 of note
        // 3 (0 and 8, the second one full-width), then round to note 0, and the fifth find is the
        // first again.
        const QList<SnippetPlace> expected = {
            {1, 2, {6, 3}}, {3, 7, {0, 3}}, {3, 7, {8, 3}}, {0, 3, {0, 3}}, {1, 2, {6, 3}}};
        for (const SnippetPlace& place : expected) QCOMPARE(search.findNext(S, tk), place);
        // Nothing was changed on the way.
        QCOMPARE(S.note(), 1);
        QCOMPARE(S.text(12), QStringLiteral("stored key, not shown"));
        QCOMPARE(tk.columnText(2), QStringLiteral("typed key"));
        // Searching only reads the columns; showing the place found is left to the caller.
        QVERIFY(!tk.calls.contains(QStringLiteral("showSlotText 0")));
    }

    void aNewLookBeginsAtTheNoteShown() {
        FakeToolkit tk;
        store::SlotStore S;
        S.setText(5, QStringLiteral("word"));
        S.setText(45, QStringLiteral("word"));
        store::SnippetSearch search;
        // The starting note is the one handed to lookFor(); the store is still at note 0 here and
        // is set to 4 afterwards.
        search.lookFor(QStringLiteral("word"), 4);
        S.setNote(4);
        // Slot 45 holds the word already, but note 4 is shown, so the word must stand in the
        // column as well to be found.
        tk.type(5, QStringLiteral("word"));
        QCOMPARE(search.findNext(S, tk), (SnippetPlace{4, 5, {0, 4}}));
        QCOMPARE(search.findNext(S, tk), (SnippetPlace{0, 5, {0, 4}}));
        // The last find was on note 0. A new look forgets that place and begins at note 4 again,
        // with a length of 3 for the shorter query.
        search.lookFor(QStringLiteral("wor"), 4);
        QCOMPARE(search.findNext(S, tk), (SnippetPlace{4, 5, {0, 3}}));
    }

    void nothingHoldsItOrNothingIsLookedFor() {
        FakeToolkit tk;
        store::SlotStore S;
        // All fifty slots of the first memo group are filled, so a find that should not be there
        // has text to land on.
        for (int i = 0; i < 50; ++i) S.setText(i, QStringLiteral("snippet %1").arg(i));
        store::SnippetSearch search;
        search.lookFor(QStringLiteral("absent"), 0);
        QCOMPARE(search.snippetsHolding(S, tk), 0);
        QCOMPARE(search.findNext(S, tk), std::nullopt);
        search.lookFor(QString(), 0);
        QCOMPARE(search.snippetsHolding(S, tk), 0);
        QCOMPARE(search.findNext(S, tk), std::nullopt);
    }

    // A find's place survives an edit that left the text shorter.
    void aPlacePastAnEditedTextEnd() {
        FakeToolkit tk;
        store::SlotStore S;
        tk.type(0, QStringLiteral("xx xx xx xx"));
        store::SnippetSearch search;
        search.lookFor(QStringLiteral("xx"), 0);
        // The four finds begin at 0, 3, 6 and 9, so the search now stands near the end of a text
        // of 11 units.
        for (int i = 0; i < 4; ++i) QVERIFY(search.findNext(S, tk));
        tk.type(0, QStringLiteral("xx"));
        // Only two units are left, so nothing follows the old place. The search goes round the
        // other notes, which are empty, and comes back to the start of this column.
        QCOMPARE(search.findNext(S, tk), (SnippetPlace{0, 0, {0, 2}}));
    }
};

QTEST_MAIN(TestSnippetSearch)
#include "test_snippet_search.moc"
