// SPDX-License-Identifier: MIT
#include <QtTest>

#include "support/memo_test_files.h"
#include "textfile/codec.h"

using namespace memotest;

// Memo files with Unix line ends, as gedit, mousepad, kate and every Unix
// tool write them: when the file holds no CR, each LF ends a
// line, in UTF-8 and in code page 932 alike, and the escape works as in any
// line. A CR anywhere in the file makes it read as ever: a lone LF is text.
class TestMemoUnixLineEnds : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    static QStringList texts(int n) {
        QStringList lines;
        for (int i = 0; i < n; ++i) lines << QStringLiteral("メモ%1 表示\\h\\f次の行 ｱｲｳ").arg(i);
        return lines;
    }
    static QString restored(QString line) { return line.replace(QLatin1String("\\h\\f"), "\r\n"); }

private slots:
    void lfLinesFillTheSlots_data() {
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<bool>("reload");
        for (const bool utf8 : {true, false})
            for (const int n : {50, 60, 30, 1})
                for (const bool reload : {false, true})
                    QTest::addRow("%s, %d lines, %s", utf8 ? "UTF-8" : "code page 932", n,
                                  reload ? "start-up reload" : "load")
                        << utf8 << n << reload;
    }
    void lfLinesFillTheSlots() {
        QFETCH(bool, utf8);
        QFETCH(int, lineCount);
        QFETCH(bool, reload);
        const QStringList lines = texts(lineCount);
        QByteArray bytes;
        for (const QString& line : lines)
            bytes += (utf8 ? line.toUtf8() : cp932Codec().encode(line)) + '\n';
        const QString file = put(path(QStringLiteral("gedit.txt")), bytes);
        Window w;
        w.fillSlots(QStringLiteral("before "));
        if (reload)
            w.reload(file);
        else
            w.load(file);
        QVERIFY(w.tk.warnings.isEmpty());
        for (int i = 0; i < 50; ++i)
            QCOMPARE(w.S.slotStore.text(i),
                     i < lineCount ? restored(lines[i]) : QStringLiteral("before %1").arg(i));
        for (int k = 0; k < 10; ++k) QCOMPARE(w.tk.columnText(k), w.S.slotStore.text(k));
    }

    // A CR anywhere in the file: read as ever, lines end at CR LF or a lone
    // CR and an LF is text. Every file the save writes has CRs, and a slot
    // may hold lone LFs: fifty of them before the first CR stay text.
    void aCrAnywhereKeepsTheCrLfReading_data() {
        QTest::addColumn<int>("crAfterLine");
        QTest::newRow("a CR in the first line") << 0;
        QTest::newRow("a CR in the fiftieth line") << 49;
        QTest::newRow("a CR in the sixtieth line") << 59;
    }
    void aCrAnywhereKeepsTheCrLfReading() {
        QFETCH(int, crAfterLine);
        QByteArray bytes;
        for (int i = 0; i < 60; ++i)
            bytes += "line " + QByteArray::number(i) + (i == crAfterLine ? "\r" : "") + '\n';
        Window w;
        w.load(put(path(QStringLiteral("cr.txt")), bytes));
        QVERIFY(w.tk.warnings.isEmpty());
        // Cut at the CR: the lines before it, LFs and all, are the first slot.
        const QList<QByteArray> atCr = bytes.split('\r');
        QCOMPARE(w.S.slotStore.text(0), QString::fromLatin1(atCr[0]));
        QCOMPARE(w.S.slotStore.text(1), QString::fromLatin1(atCr[1].mid(1)));  // after CR LF
    }

    // The strip's own save of a slot with more lone LFs than there are
    // slots reads back as saved.
    void lfsInASlotStayText() {
        const QString file = path(QStringLiteral("lfs.txt"));
        Window saving;
        saving.tk.type(0, QStringLiteral("行\n").repeated(60));
        saving.tk.type(1, QStringLiteral("次"));
        saving.save(file);
        Window reading;
        reading.reload(file);
        QCOMPARE(reading.S.slotStore.text(0), QStringLiteral("行\n").repeated(60));
        QCOMPARE(reading.S.slotStore.text(1), QStringLiteral("次"));
    }
};

QTEST_GUILESS_MAIN(TestMemoUnixLineEnds)
#include "test_memo_unix_line_ends.moc"
