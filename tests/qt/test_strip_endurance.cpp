// SPDX-License-Identifier: MIT
#include <QtTest>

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
        QCOMPARE(int(s.form.state().slotStore.NoteNo), 0);
        for (int i = 0; i < 50; ++i) QCOMPARE(s.form.state().slotStore.SlotText[i], slotText(i));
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
        for (int i = 0; i < 50; ++i) s.form.state().slotStore.SlotText[i] = slotText(i);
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
};

QTEST_MAIN(TestStripEndurance)
#include "test_strip_endurance.moc"
