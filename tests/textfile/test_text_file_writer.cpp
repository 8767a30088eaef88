#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "support/file_bytes.h"

#include "core/runtime_error.h"
#include "support/file_permission_override.h"
#include "textfile/text_file.h"

// Writing replaces the target whole or not at all: lines end in CR LF, no
// byte-order mark; a failure at any point leaves the old file's bytes and no
// file of the writer's own in the folder.
class TestTextFileWriter : public QObject {
    Q_OBJECT

    static QByteArray contentOf(const QString& path) { return testfiles::contentOf(path); }
    static void put(const QString& path, const QByteArray& bytes) { testfiles::put(path, bytes); }
    static QStringList entriesOf(const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot);
    }
    static void writeTwoLines(const QString& path) {
        TextFileWriter writer(path);
        writer.writeLine(u"あ\\");
        writer.writeLine(u"");
        writer.commit();
    }
    static const QByteArray& twoLines() {
        static const QByteArray bytes = QByteArray::fromHex("82 A0 5C 0D 0A 0D 0A");
        return bytes;
    }

private slots:
    void writesLinesWithCrLfAndNoMark() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new.txt"));
        writeTwoLines(path);
        QCOMPARE(contentOf(path).toHex(' '), twoLines().toHex(' '));
        QCOMPARE(entriesOf(dir.path()), QStringList{"new.txt"});
    }

    void replacesAnExistingFileAndKeepsItsPermissions() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.txt"));
        put(path, QByteArray(5000, 'x'));
        const auto perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(path, perms));
        writeTwoLines(path);
        QCOMPARE(contentOf(path), twoLines());
        QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser), perms);
        QCOMPARE(entriesOf(dir.path()), QStringList{"old.txt"});
    }

    void withoutCommitTheOldFileStaysAndNothingIsLeft() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.txt"));
        put(path, "old\r\n");
        {
            TextFileWriter writer(path);
            writer.writeLine(QString(100000, QChar(u'あ')));
        }
        QCOMPARE(contentOf(path), QByteArray("old\r\n"));
        QCOMPARE(entriesOf(dir.path()), QStringList{"old.txt"});
    }

    // A symbolic link stays a link; the file it points to gets the text.
    void writesThroughASymbolicLink() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
        const QString target = dir.filePath(QStringLiteral("real/memo.txt"));
        const QString link = dir.filePath(QStringLiteral("link.txt"));
        put(target, "old\r\n");
        QVERIFY(QFile::link(target, link));
        writeTwoLines(link);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(contentOf(target), twoLines());
        QCOMPARE(entriesOf(dir.filePath(QStringLiteral("real"))), QStringList{"memo.txt"});
    }

    void cannotCreate_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("empty name") << "empty";
        QTest::newRow("folder as target") << "folder";
        QTest::newRow("missing folder") << "missing folder";
        QTest::newRow("read-only folder") << "read-only folder";
        QTest::newRow("read-only file") << "read-only file";
        QTest::newRow("link into a read-only folder") << "link";
    }
    void cannotCreate() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("f"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("f")));
        const QString old = folder + QStringLiteral("/memo.txt");
        put(old, "old\r\n");
        QString path = old;
        if (kind == "empty")
            path.clear();
        if (kind == "folder") {
            path = folder + QStringLiteral("/sub");
            QVERIFY(QDir(folder).mkdir(QStringLiteral("sub")));
        }
        if (kind == "missing folder")
            path = folder + QStringLiteral("/none/memo.txt");
        if (kind == "read-only file")
            QVERIFY(QFile::setPermissions(old, QFile::ReadOwner | QFile::ReadUser));
        if (kind == "link") {
            path = dir.filePath(QStringLiteral("link.txt"));
            QVERIFY(QFile::link(old, path));
        }
        const bool lockFolder = kind == "read-only folder" || kind == "link";
        const auto openFolder = QFile::permissions(folder);
        if (lockFolder)
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const QStringList before = entriesOf(folder);
        {
            FilePermissionOverrideOff asUser;
            if (!asUser.usable())
                QSKIP("cannot drop root's file permission override here");
            QVERIFY_THROWS_EXCEPTION(RuntimeError, TextFileWriter{path});
        }
        QCOMPARE(entriesOf(folder), before);
        QVERIFY(QFile::setPermissions(folder, openFolder));
        QVERIFY(QFile::setPermissions(old, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(contentOf(old), QByteArray("old\r\n"));
    }

    void failureKindIsFileIo() {
        try {
            TextFileWriter writer{QString()};
        } catch (const RuntimeError& e) {
            QCOMPARE(int(e.kind()), int(ErrorKind::FileIo));
            return;
        }
        QFAIL("no failure");
    }
};

QTEST_GUILESS_MAIN(TestTextFileWriter)
#include "test_text_file_writer.moc"
