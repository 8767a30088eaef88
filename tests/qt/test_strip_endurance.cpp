// SPDX-License-Identifier: MIT
#include <QtTest>
#include <array>

#include "support/peak_memory.h"
#include "support/started_strip.h"

// One run of the real strip, offscreen, through many note switches and many
// saves and loads through its own file dialogs: the texts stay as they were
// and the resident memory stays flat. The counts are set by the
// environment for a quick look by hand: NORBEA_ENDURANCE_SWITCHES,
// NORBEA_ENDURANCE_CYCLES.
class TestStripEndurance : public QObject {
    Q_OBJECT

    static int count(const char* name, int otherwise) {
        bool ok = false;
        const int n = qEnvironmentVariableIntValue(name, &ok);
        return ok && n > 0 ? n : otherwise;
    }

    // Slot i of group A: Japanese, ASCII, CR LF and a lone LF, about 250 characters.
    static QString slotText(int i) {
        return QStringLiteral("%1 吾輩は猫である。\r\nThe quick brown fox\nｶﾀｶﾅ ①②\r\n")
            .arg(i)
            .repeated(4);
    }

    struct Strip : StartedStrip {
        void click(window::Button b) { button(b)->click(); }
        void saveAndLoad(const QString& file) {
            clickAnswering(window::Button::Save, ModalAnswer::choose(file));
            clickAnswering(window::Button::Load, ModalAnswer::choose(file));
        }
    };

    static void verifyTexts(Strip& s) {
        QCOMPARE(s.form.state().slotStore.note(), 0);
        for (int i = 0; i < 50; ++i) QCOMPARE(s.form.state().slotStore.text(i), slotText(i));
        for (int k = 0; k < kColumnCount; ++k) QCOMPARE(s.tk.columnText(k), slotText(k));
    }

    // The offscreen platform says at every dialog that it cannot pass size
    // hints on; two thousand times that says nothing.
    static void dropSizeHintNotes(QtMsgType type, const QMessageLogContext& context,
                                  const QString& message) {
        if (!message.contains(QLatin1String("does not support propagateSizeHints")))
            previousHandler(type, context, message);
    }
    static inline QtMessageHandler previousHandler = nullptr;

private slots:
    void initTestCase() { previousHandler = qInstallMessageHandler(dropSizeHintNotes); }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    void manySwitchesSavesAndLoads() {
        const int switches = count("NORBEA_ENDURANCE_SWITCHES", 10000);
        const int cycles = count("NORBEA_ENDURANCE_CYCLES", 1000);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("memo.txt"));
        Strip s;
        for (int i = 0; i < 50; ++i) s.form.state().slotStore.setText(i, slotText(i));
        for (int k = 0; k < kColumnCount; ++k) s.tk.setColumnText(k, slotText(k));

        // Once round everything first, so that what Qt keeps from then on is there.
        for (int i = 0; i < 5; ++i) s.click(window::Button::Note);
        s.saveAndLoad(file);
        verifyTexts(s);
        QCoreApplication::processEvents();
        const qint64 start = peakmemory::resident();

        // Each switch is painted, as on a screen: a button picture built anew
        // at a switch would go into Qt's pixmap cache at its painting.
        for (int i = 0; i < switches; ++i) {
            s.click(window::Button::Note);
            QCoreApplication::processEvents();
        }
        for (int i = 0; i < switches % 5; ++i) s.click(window::Button::Note);  // back to note I
        verifyTexts(s);
        const qint64 afterSwitches = peakmemory::resident();

        for (int i = 0; i < cycles; ++i) s.saveAndLoad(file);
        QCoreApplication::processEvents();
        verifyTexts(s);
        const qint64 end = peakmemory::resident();

        qInfo(
            "resident memory: %.1f MB at the start, %.1f MB after %d note switches (%+lld kB), "
            "%.1f MB after %d saves and loads",
            peakmemory::mb(start), peakmemory::mb(afterSwitches), switches,
            static_cast<long long>((afterSwitches - start) / 1024), peakmemory::mb(end), cycles);
        QVERIFY2(afterSwitches < start + 512 * 1024,
                 "the note switches made the resident memory grow by 0.5 MB or more");
        // Each load shows note I again through its button pictures too.
        QVERIFY2(end < afterSwitches + 1024 * 1024,
                 "the saves and loads made the resident memory grow by 1 MB or more");
    }

    // Five full pages of ten columns of 1 MB each in memory (half a million
    // UTF-16 units): mixed Japanese and ASCII with line breaks, one long
    // paragraph of words, lines without a break point. Twenty-five switches,
    // each painted, go round every page five times; every slot and every
    // column keeps its text unit for unit.
    void fiveFullPagesOfOneMegabyteKeepEveryText() {
        const QString pieces[] = {QStringLiteral("吾輩は猫である。\r\n"),
                                  QStringLiteral("The quick brown fox "), QStringLiteral("ｶﾀｶﾅ\n"),
                                  QStringLiteral("①②\r"), QStringLiteral("0123456789abcdef")};
        std::array<QString, 50> texts;
        for (int i = 0; i < 50; ++i) {
            QString& t = texts[std::size_t(i)];
            t = QString::number(i);
            quint32 v = quint32(i + 1);
            while (t.size() < 1024 * 1024 / 2) {
                v = v * 1103515245u + 12345u;
                // Every fifth slot one paragraph of words, every seventh one
                // of hexadecimal digits, the others mixed.
                t += i % 5 == 1   ? pieces[1]
                     : i % 7 == 3 ? pieces[4]
                                  : pieces[(v >> 16) % std::size(pieces)];
            }
        }
        Strip s;
        for (int i = 0; i < 50; ++i) s.form.state().slotStore.setText(i, texts[std::size_t(i)]);
        for (int k = 0; k < kColumnCount; ++k) s.tk.setColumnText(k, texts[std::size_t(k)]);
        for (int turn = 1; turn <= 25; ++turn) {
            s.click(window::Button::Note);
            QCoreApplication::processEvents();
            const int note = turn % 5;
            QCOMPARE(s.form.state().slotStore.note(), note);
            for (int k = 0; k < kColumnCount; ++k)
                QVERIFY2(s.tk.columnText(k) == texts[std::size_t(note * 10 + k)],
                         qPrintable(QStringLiteral("column %1 after switch %2").arg(k).arg(turn)));
        }
        for (int i = 0; i < 50; ++i)
            QVERIFY2(s.form.state().slotStore.text(i) == texts[std::size_t(i)],
                     qPrintable(QStringLiteral("slot %1").arg(i)));
    }
};

QTEST_MAIN(TestStripEndurance)
#include "test_strip_endurance.moc"
