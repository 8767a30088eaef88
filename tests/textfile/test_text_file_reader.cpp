#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/runtime_error.h"
#include "support/file_permission_override.h"
#include "support/utf16_units.h"
#include "textfile/text_file.h"

// Line reading on the bytes: CR LF or a lone CR ends a line, a lone LF is
// part of one, a last line without an end is read whole, and asking past the
// end fails.
class TestTextFileReader : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString fileWith(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write the fixture %s", qPrintable(path));
        return path;
    }

    static void expectKind(ErrorKind kind, const std::function<void()>& body) {
        try {
            body();
        } catch (const RuntimeError& e) {
            QCOMPARE(int(e.kind()), int(kind));
            return;
        }
        QFAIL("no failure");
    }

private slots:
    void cutsLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("0 bytes") << QByteArray() << QStringList{};
        QTest::newRow("one line without an end") << QByteArray("abc") << QStringList{"abc"};
        QTest::newRow("one line with CR LF") << QByteArray("abc\r\n") << QStringList{"abc"};
        QTest::newRow("two lines") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("last line unterminated") << QByteArray("a\r\nbc") << QStringList{"a", "bc"};
        QTest::newRow("only a line end") << QByteArray("\r\n") << QStringList{""};
        QTest::newRow("two empty lines") << QByteArray("\r\n\r\n") << QStringList{"", ""};
        QTest::newRow("lone CR ends a line") << QByteArray("a\rb") << QStringList{"a", "b"};
        QTest::newRow("CR then CR LF") << QByteArray("\r\r\n") << QStringList{"", ""};
        QTest::newRow("trailing lone CR") << QByteArray("a\r") << QStringList{"a"};
        QTest::newRow("lone LF is text") << QByteArray("a\nb\r\n") << QStringList{"a\nb"};
        QTest::newRow("LF alone") << QByteArray("\n") << QStringList{"\n"};
        QTest::newRow("LF CR") << QByteArray("a\n\rb") << QStringList{"a\n", "b"};
        QTest::newRow("CR LF LF") << QByteArray("a\r\n\nb") << QStringList{"a", "\nb"};
        QTest::newRow("code page 932 lines")
            << QByteArray::fromHex("82 A0 0D 0A 95 5C 68 5C 66 0D 0A")
            << QStringList{"あ", "表h\\f"};
        QTest::newRow("lead byte before CR LF")
            << QByteArray::fromHex("81 0D 0A 41") << QStringList{"・", "A"};
        QTest::newRow("NUL inside a line")
            << QByteArray("a\0b\r\n", 5) << QStringList{units(u"a\0b")};
    }
    void cutsLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        // From memory and from a file: the same lines.
        TextFileReader fromFile(fileWith(QStringLiteral("lines.txt"), bytes));
        TextFileReader inMemory = TextFileReader::fromBytes(bytes);
        for (TextFileReader* reader : {&fromFile, &inMemory}) {
            QStringList read;
            while (!reader->atEnd()) read << reader->readLine();
            QCOMPARE(read, lines);
            expectKind(ErrorKind::PastEndOfFile, [&] { reader->readLine(); });
        }
    }

    void readRestKeepsLineEnds() {
        TextFileReader reader = TextFileReader::fromBytes("a\r\nb\rc\n\x82\xa0\r\n");
        QCOMPARE(reader.readLine(), QStringLiteral("a"));
        QCOMPARE(reader.readRest(), QStringLiteral("b\rc\nあ\r\n"));
        QVERIFY(reader.atEnd());
        QCOMPARE(reader.readRest(), QString());
    }

    void openFailures_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("empty name") << "empty";
        QTest::newRow("no such file") << "missing";
        QTest::newRow("folder") << "folder";
        QTest::newRow("no read permission") << "unreadable";
    }
    void openFailures() {
        QFETCH(QString, kind);
        QString path;
        if (kind == "missing")
            path = dir_.filePath(QStringLiteral("missing.txt"));
        if (kind == "folder")
            path = dir_.path();
        if (kind == "unreadable") {
            path = fileWith(QStringLiteral("secret.txt"), "text\r\n");
            QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        }
        FilePermissionOverrideOff asUser;
        if (!asUser.usable())
            QSKIP("cannot drop root's file permission override here");
        expectKind(ErrorKind::FileNotFound, [&] { TextFileReader reader(path); });
    }
};

QTEST_GUILESS_MAIN(TestTextFileReader)
#include "test_text_file_reader.moc"
