// SPDX-License-Identifier: MIT
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "support/memo_test_files.h"
#include "textfile/codec.h"

using namespace memotest;

// Memo files that another program wrote in UTF-8: both readers take their
// texts, and the next save writes the same texts in code page 932, as
// Python's codec reads them back.
class TestMemoUtf8Files : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // Fifty lines in UTF-8 with CR LF: kanji, kana, half-width kana, NEC
    // special characters, IBM extensions, a backslash and the escape.
    static QStringList fiftyTexts() {
        const QStringList some = {QStringLiteral("日本語のメモ"),
                                  QStringLiteral("ｱｲｳｴｵ ﾃｽﾄ"),
                                  QStringLiteral("①Ⅱ㈱ №℡"),
                                  QStringLiteral("纊髙﨑"),
                                  QStringLiteral("表示\\h\\f次の行"),
                                  QStringLiteral("C:\\ソフト"),
                                  QStringLiteral("～￢∥"),
                                  QStringLiteral("ascii only")};
        QStringList lines;
        for (int i = 0; i < 50; ++i) lines << some[i % some.size()] + QString::number(i);
        return lines;
    }
    static QByteArray utf8File(const QStringList& lines, bool mark) {
        QByteArray bytes = mark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        for (const QString& line : lines) bytes += line.toUtf8() + kCrLf;
        return bytes;
    }
    static QString restored(QString line) { return line.replace(QLatin1String("\\h\\f"), "\r\n"); }

private slots:
    void readersTakeTheTexts_data() {
        QTest::addColumn<bool>("mark");
        QTest::addColumn<bool>("reload");
        QTest::newRow("load, no mark") << false << false;
        QTest::newRow("load, with the mark") << true << false;
        QTest::newRow("start-up reload, no mark") << false << true;
        QTest::newRow("start-up reload, with the mark") << true << true;
    }
    void readersTakeTheTexts() {
        QFETCH(bool, mark);
        QFETCH(bool, reload);
        const QStringList lines = fiftyTexts();
        const QString file = put(path(QStringLiteral("utf8.txt")), utf8File(lines, mark));
        Window w;
        if (reload)
            w.reload(file);
        else
            w.load(file);
        QVERIFY(w.tk.warnings.isEmpty());
        for (int i = 0; i < 50; ++i) QCOMPARE(w.S.slotStore.text(i), restored(lines[i]));
        for (int k = 0; k < 10; ++k) QCOMPARE(w.tk.columnText(k), restored(lines[k]));
    }

    // The encoding is decided on all of the fifty lines the slots take: one
    // line in code page 932 among them makes the file code page 932; what
    // follows them is never read.
    void encodingOfTheFiftyLines_data() {
        QTest::addColumn<bool>("codePageLineAmongThem");
        QTest::newRow("a code page 932 line after the fifty") << false;
        QTest::newRow("a code page 932 line as the fiftieth") << true;
    }
    void encodingOfTheFiftyLines() {
        QFETCH(bool, codePageLineAmongThem);
        QStringList lines = fiftyTexts();
        if (codePageLineAmongThem)
            lines.removeLast();
        const QByteArray bytes = utf8File(lines, false) + QByteArray::fromHex("93fa967b") + kCrLf;
        Window w;
        w.load(put(path(QStringLiteral("mixed.txt")), bytes));
        QVERIFY(w.tk.warnings.isEmpty());
        for (int i = 0; i < lines.size(); ++i) {
            const QString line =
                codePageLineAmongThem ? cp932Codec().decode(lines[i].toUtf8()) : lines[i];
            QCOMPARE(w.S.slotStore.text(i), restored(line));
        }
        if (codePageLineAmongThem)
            QCOMPARE(w.S.slotStore.text(49), QStringLiteral("日本"));
    }

    // Loaded, then saved: the file is code page 932 and holds the same text,
    // line for line, as Python's cp932 codec decodes it.
    void loadedAndSavedIsTheSameTextInCodePage932_data() {
        QTest::addColumn<bool>("mark");
        QTest::newRow("no mark") << false;
        QTest::newRow("with the mark") << true;
    }
    void loadedAndSavedIsTheSameTextInCodePage932() {
        QFETCH(bool, mark);
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("python3 is not installed: no codec to compare with");
        const QString source =
            put(path(QStringLiteral("from-editor.txt")), utf8File(fiftyTexts(), mark));
        const QString saved = path(QStringLiteral("saved.txt"));
        Window w;
        w.load(source);
        w.save(saved);
        QVERIFY(w.tk.warnings.isEmpty());
        QVERIFY(contentOf(saved) != contentOf(source));
        QProcess p;
        p.start(python,
                {QStringLiteral("-c"),
                 QStringLiteral("import sys\n"
                                "saved = open(sys.argv[1], 'rb').read().decode('cp932')\n"
                                "wanted = open(sys.argv[2], 'rb').read().decode('utf-8-sig')\n"
                                "print('same' if saved == wanted else 'differs:\\n' + saved)\n"),
                 saved, source});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("same"));
    }
};

QTEST_GUILESS_MAIN(TestMemoUtf8Files)
#include "test_memo_utf8_files.moc"
