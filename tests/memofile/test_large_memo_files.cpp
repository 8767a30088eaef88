// SPDX-License-Identifier: MIT
#include <QRandomGenerator>
#include <QtTest>
#include <functional>

#include "support/memo_test_files.h"
#include "support/peak_memory.h"

using namespace memotest;

// A memo file with one line of 100 MB, and one of random bytes: the load
// and the start-up reload end without a crash and show note I, and the
// memory they take at their peak stays within a few times the file's size
// (the file's bytes, read whole, and the line's text, two bytes a character).
class TestLargeMemoFiles : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    static constexpr qsizetype kMb = 1024 * 1024;
    static constexpr qsizetype kLongLine = 100 * kMb;
    static constexpr double kMostTimesTheFile = 4;

    // A piece of the long line in code page 932: three double-byte
    // characters, five ASCII ones and the escape of a line break, 15 bytes
    // that stand for the ten characters of kPieceText.
    static QByteArray piece() { return QByteArray::fromHex("93FA967B8CEA") + " text\\h\\f"; }
    static inline const QString kPieceText = QStringLiteral("日本語 text\r\n");

    // One megabyte of whole pieces.
    static QByteArray lineMegabyte() { return piece().repeated(kMb / piece().size()); }

    // Writes `megabytes` of lineMegabyte() as line 0, then lines 1..49.
    static void writeLongLineFile(const QString& path, qsizetype megabytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QByteArray chunk = lineMegabyte();
        for (qsizetype i = 0; i < megabytes; ++i) QCOMPARE(f.write(chunk), chunk.size());
        QVERIFY(f.write(kCrLf) == 2);
        for (int i = 1; i < 50; ++i) QVERIFY(f.write("line " + QByteArray::number(i) + kCrLf) > 0);
    }

    // Runs `step` and reports the most memory it took above what was resident before.
    static qint64 peakDuring(const char* what, const std::function<void()>& step) {
        const qint64 before = peakmemory::resident();
        const bool reset = peakmemory::resetPeak();
        step();
        const qint64 used = peakmemory::peak() - before;
        qInfo("%s: resident %.0f MB before, peak %.0f MB above it%s", what, peakmemory::mb(before),
              peakmemory::mb(used),
              reset ? "" : " (the peak could not be reset: it is the process's)");
        return used;
    }

    static void verifyNoteIShown(const Window& w) {
        QCOMPARE(w.S.slotStore.note(), 0);
        QCOMPARE(w.tk.notePicture, 0);
        for (int k = 0; k < kColumnCount; ++k) QVERIFY(w.tk.columnText(k) == w.S.slotStore.text(k));
    }

    static void verifyLongLineRead(const Window& w) {
        const QString& text = w.S.slotStore.text(0);
        const qsizetype pieces = kLongLine / kMb * (kMb / piece().size());
        QCOMPARE(text.size(), pieces * kPieceText.size());
        const QString two = kPieceText + kPieceText;
        QVERIFY(text.startsWith(two) && text.endsWith(two));
        QVERIFY(QStringView(text).mid(pieces / 2 * kPieceText.size(), two.size()) == two);
        for (int i = 1; i < 50; ++i)
            QCOMPARE(w.S.slotStore.text(i), QStringLiteral("line %1").arg(i));
    }

private slots:
    void lineOf100Megabytes_data() {
        QTest::addColumn<bool>("reload");
        QTest::newRow("load") << false;
        QTest::newRow("start-up reload") << true;
    }
    void lineOf100Megabytes() {
        QFETCH(bool, reload);
        const QString file = dir_.filePath(QStringLiteral("long-line.txt"));
        if (!QFile::exists(file))
            writeLongLineFile(file, kLongLine / kMb);
        const qint64 size = QFileInfo(file).size();
        Window w;
        const qint64 used = peakDuring(reload ? "reload of a 100 MB line" : "load of a 100 MB line",
                                       [&] { reload ? w.reload(file) : w.load(file); });
        verifyLongLineRead(w);
        verifyNoteIShown(w);
        QCOMPARE(w.S.BackFile, file);
        QVERIFY2(used < kMostTimesTheFile * size,
                 qPrintable(QStringLiteral("%1 MB for a file of %2 MB")
                                .arg(peakmemory::mb(used))
                                .arg(peakmemory::mb(size))));
    }

    // Random bytes hold line ends here and there, bytes no character has,
    // lead bytes without their trail byte and escapes by chance.
    void randomBytes_data() {
        QTest::addColumn<bool>("reload");
        QTest::newRow("load") << false;
        QTest::newRow("start-up reload") << true;
    }
    void randomBytes() {
        QFETCH(bool, reload);
        const QString file = dir_.filePath(QStringLiteral("random.txt"));
        constexpr qsizetype kSize = 32 * kMb;
        if (!QFile::exists(file)) {
            QByteArray bytes(kSize, Qt::Uninitialized);
            QRandomGenerator(932).fillRange(reinterpret_cast<quint32*>(bytes.data()), kSize / 4);
            put(file, bytes);
        }
        Window w;
        w.fillSlots(QStringLiteral("slot "));
        const qint64 used = peakDuring(reload ? "reload of random bytes" : "load of random bytes",
                                       [&] { reload ? w.reload(file) : w.load(file); });
        verifyNoteIShown(w);
        QCOMPARE(w.S.BackFile, file);
        // Fifty lines at most are read; the slots after them keep their texts.
        for (int i = 50; i < store::SlotArray::kSize; ++i)
            QCOMPARE(w.S.slotStore.text(i), QStringLiteral("slot %1").arg(i));
        QVERIFY2(used < kMostTimesTheFile * kSize,
                 qPrintable(QStringLiteral("%1 MB for a file of %2 MB")
                                .arg(peakmemory::mb(used))
                                .arg(peakmemory::mb(kSize))));
    }
};

QTEST_GUILESS_MAIN(TestLargeMemoFiles)
#include "test_large_memo_files.moc"
