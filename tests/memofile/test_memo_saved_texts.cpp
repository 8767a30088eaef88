// SPDX-License-Identifier: MIT
#include <QtTest>
#include <algorithm>

#include "core/runtime_error.h"
#include "memofile/memo_encoding.h"
#include "memofile/memo_line_codec.h"
#include "support/cp932_reference.h"
#include "support/memo_test_files.h"
#include "support/skk_dictionary.h"

using namespace memotest;
using memofile::memoLineCodec;
using memofile::memoUtf8LineCodec;

// What the strip saves reads back as it was saved, whatever its characters:
// code page 932 whose bytes happen to be valid UTF-8 as well stays code page
// 932. Checked with the words of a dictionary nobody here wrote, with every
// character of the code page and with the texts known to be at risk. UTF-8
// that other programs write is still recognised: always with LF line ends,
// with CR LF as far as the first guarantee allows, measured here by word
// length.
class TestMemoSavedTexts : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // A memo of 50 slots with `text` in slot `slot`, a line of ASCII in the
    // slot 25 on and the rest empty, as the strip's save writes it: each
    // slot's bytes and CR LF.
    static QStringList memoSlots(const QString& text, int slot) {
        QStringList memo(50);
        memo[(slot + 25) % 50] = QStringLiteral("ASCII memo 12:30");
        memo[slot] = text;
        return memo;
    }
    static QByteArray savedBytes(const QStringList& memo) {
        QByteArray bytes;
        for (const QString& text : memo) bytes += memoLineCodec().encode(text) + kCrLf;
        return bytes;
    }
    // The first `count` slots the bytes give, read as the memo commands read them.
    static QStringList readSlots(const QByteArray& bytes, int count) {
        TextFileReader lines = memoFileLines(bytes, memoLineCodec(), memoUtf8LineCodec());
        QStringList read;
        for (int i = 0; i < count; ++i) read << lines.readLine();
        return read;
    }
    static bool readsBack(const QStringList& memo, const QByteArray& bytes, int slot) {
        const int count = std::max(slot, (slot + 25) % 50) + 1;
        try {
            return readSlots(bytes, count) == memo.first(count);
        } catch (const PastEndOfFile&) {
            return false;  // fewer lines than slots
        }
    }
    // What a slot holds after a save and a load that reads code page 932:
    // a character the code page has no form of is its substitute.
    static QString asCodePage932Keeps(const QString& text) {
        return memoLineCodec().decode(memoLineCodec().encode(text));
    }
    static bool beyondAscii(const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x7F; });
    }
    static QStringList dictionaryWords() {
        QStringList words = skkdictionary::words();
        words.removeIf([](const QString& w) { return !beyondAscii(w); });
        return words;
    }

private slots:
    // Each word, saved in one slot of a memo that is otherwise ASCII, reads
    // back as saved. Hundreds of them are valid UTF-8 in code page 932.
    void everyDictionaryWordSavedReadsBack() {
        const QStringList words = dictionaryWords();
        if (words.isEmpty())
            QSKIP("the skkdic dictionary is not installed (scripts/deps.sh test installs it)");
        QStringList misread;
        for (qsizetype i = 0; i < words.size(); ++i) {
            const int slot = int(i % 50);
            QStringList memo = memoSlots(words[i], slot);
            const QByteArray bytes = savedBytes(memo);
            memo[slot] = asCodePage932Keeps(words[i]);
            if (!readsBack(memo, bytes, slot))
                misread << words[i];
        }
        qInfo("%lld words, %lld misread", qlonglong(words.size()), qlonglong(misread.size()));
        QVERIFY2(misread.isEmpty(),
                 qPrintable(misread.first(std::min<qsizetype>(misread.size(), 30)).join(u' ')));
    }

    // Every character of the code page, alone, beside ASCII on either side
    // and doubled, as the bytes of a line in a file with CR LF line ends.
    void everyCharacterOfTheCodePageReadsBack() {
        const Cp932Reference reference = Cp932Reference::read();
        QVERIFY2(reference.error.isEmpty(), qPrintable(reference.error));
        QStringList misread;
        for (auto it = reference.decoded.cbegin(); it != reference.decoded.cend(); ++it) {
            const QByteArray& seq = it.key();
            if (seq == "\r" || seq == "\n")
                continue;  // line ends
            const QString ch(QChar(it.value()));
            const QList<std::pair<QByteArray, QString>> forms = {
                {seq, ch}, {"a" + seq, "a" + ch}, {seq + "a", ch + "a"}, {seq + seq, ch + ch}};
            for (const auto& [bytes, text] : forms) {
                const QByteArray file = bytes + kCrLf + "ASCII" + kCrLf;
                if (readSlots(file, 2) != QStringList{text, QStringLiteral("ASCII")})
                    misread << QString::fromLatin1(bytes.toHex(' '));
            }
        }
        QVERIFY2(misread.isEmpty(), qPrintable(misread.join(u',')));
    }

    // Texts whose code page 932 bytes are valid UTF-8, saved by the save
    // command and read by the load and by the start-up reload, each alone in
    // a memo and all of them together.
    void snippetsSavedReadBack_data() {
        QTest::addColumn<QStringList>("texts");
        const QStringList snippets = {
            QStringLiteral("莉子"),  // E4 BB 8E 71: 从q in UTF-8
            QStringLiteral("苺大福"),        QStringLiteral("凜様"), QStringLiteral("遙様"),
            QStringLiteral("發表\r\n"),  // 發表\h\f: the escape's 5C is 表's trail byte
            QStringLiteral("發表\r\n次の行")};
        for (const QString& s : snippets)
            QTest::newRow(
                qPrintable(QString(s).replace(QStringLiteral("\r\n"), QStringLiteral("\\h\\f"))))
                << QStringList{s};
        QTest::newRow("all of them") << snippets;
    }
    void snippetsSavedReadBack() {
        QFETCH(QStringList, texts);
        for (const bool reload : {false, true}) {
            const QString file = dir_.filePath(QStringLiteral("snippets.txt"));
            Window saving;
            for (qsizetype k = 0; k < texts.size(); ++k) saving.tk.type(int(k), texts[k]);
            saving.save(file);
            QVERIFY(saving.tk.warnings.isEmpty());
            Window reading;
            if (reload)
                reading.reload(file);
            else
                reading.load(file);
            QVERIFY(reading.tk.warnings.isEmpty());
            for (int i = 0; i < 50; ++i)
                QCOMPARE(reading.S.slotStore.text(i), i < texts.size() ? texts[i] : QString());
        }
    }

    // Every dictionary word in a UTF-8 memo with LF line ends reads as
    // UTF-8; with CR LF line ends and no byte-order mark (what Windows'
    // Notepad writes) as many as reading the strip's own saves back allows.
    // The table by word length goes to the README.
    void utf8DictionaryWordsAreRecognised() {
        const QStringList words = dictionaryWords();
        if (words.isEmpty())
            QSKIP("the skkdic dictionary is not installed (scripts/deps.sh test installs it)");
        struct Count {
            qsizetype lf = 0, crLf = 0, all = 0;
        };
        Count byLength[5];
        QStringList notWithLf, notWithCrLf;
        for (qsizetype i = 0; i < words.size(); ++i) {
            const int slot = int(i % 50);
            const QStringList memo = memoSlots(words[i], slot);
            QByteArray lf, crLf;
            for (const QString& text : memo) {
                lf += text.toUtf8() + '\n';
                crLf += text.toUtf8() + kCrLf;
            }
            Count& c = byLength[std::min<qsizetype>(words[i].toUcs4().size(), 5) - 1];
            ++c.all;
            if (readsBack(memo, lf, slot))
                ++c.lf;
            else
                notWithLf << words[i];
            if (readsBack(memo, crLf, slot))
                ++c.crLf;
            else if (notWithCrLf.size() < 20)
                notWithCrLf << words[i];
        }
        qInfo("| characters | words | LF | CR LF, no mark |");
        qInfo("|---|---|---|---|");
        for (int n = 0; n < 5; ++n) {
            const Count& c = byLength[n];
            qInfo("| %s | %lld | %lld (%.3f %%) | %lld (%.3f %%) |",
                  n < 4 ? qPrintable(QString::number(n + 1)) : "5+", qlonglong(c.all),
                  qlonglong(c.lf), 100.0 * double(c.lf) / double(c.all), qlonglong(c.crLf),
                  100.0 * double(c.crLf) / double(c.all));
        }
        qInfo("not recognised with CR LF, for example: %s", qPrintable(notWithCrLf.join(u' ')));
        QVERIFY2(notWithLf.isEmpty(),
                 qPrintable(notWithLf.first(std::min<qsizetype>(notWithLf.size(), 30)).join(u' ')));
        // With CR LF: more than 94 in a hundred at every length (what is left
        // is a tie, such as kanji before a letter, 無線LAN, or a character
        // two bytes long in UTF-8, α).
        for (const Count& c : byLength) QVERIFY(double(c.crLf) >= 0.94 * double(c.all));
    }
};

QTEST_GUILESS_MAIN(TestMemoSavedTexts)
#include "test_memo_saved_texts.moc"
