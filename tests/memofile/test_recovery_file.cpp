// SPDX-License-Identifier: MIT
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest>

#include "core/runtime_error.h"
#include "memofile/recovery_file.h"
#include "support/file_bytes.h"
#include "support/hostile_files.h"

using memofile::UnsavedWork;
using testfiles::contentOf;
using testfiles::put;

namespace {

UnsavedWork someWork(const QString& first) {
    UnsavedWork work{QStringLiteral("/cfg/Kestomi.ini"), QStringLiteral("/memo.txt"),
                     QStringList(50)};
    work.texts[0] = first;
    work.texts[49] = QStringLiteral("last\r\nslot 😀");
    return work;
}

}  // namespace

// The recovery file on the disk: written as a save writes, read only when it
// is the user's own regular file within the memo file's bound.
class TestRecoveryFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void namedForTheSettingsFile() {
        QCOMPARE(memofile::recoveryFilePath(QStringLiteral("/home/u/.config/norbea/Kestomi.ini")),
                 QStringLiteral("/home/u/.config/norbea/Kestomi.ini.recovery"));
    }

    void writtenThenReadBack() {
        const QString path = dir_.filePath("roundtrip.recovery");
        const UnsavedWork work = someWork(QString(QChar(0xD800)) + QStringLiteral("lone"));
        memofile::writeRecoveryFile(path, work);
        QCOMPARE(memofile::readRecoveryFile(path, 50), work);
        // UTF-8 with CR LF line ends, escaped: readable by anyone who looks.
        const QByteArray bytes = contentOf(path);
        QVERIFY(bytes.startsWith("norbea unsaved work 1\r\nsettings /cfg/Kestomi.ini\r\n"));
        QVERIFY(bytes.contains("\\uD800lone\r\n"));
        QVERIFY(bytes.contains("last\\r\\nslot \xF0\x9F\x98\x80\r\n"));
        QVERIFY(bytes.endsWith("\r\nend\r\n"));
        // Nothing else is left in the folder by the write.
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).filter("roundtrip").size(),
                 1);
        memofile::removeRecoveryFile(path);
        QVERIFY(!QFile::exists(path));
    }

    // As for an installed strip's first run: the settings folder is made
    // at the first close, and the work may have to be kept before.
    void theFolderIsMadeWhenMissing() {
        const QString path = dir_.filePath("config/norbea/Kestomi.ini.recovery");
        memofile::writeRecoveryFile(path, someWork(QStringLiteral("first run")));
        QCOMPARE(memofile::readRecoveryFile(path, 50)->texts[0], QStringLiteral("first run"));
    }

    void rewritingKeepsTheFilesPermissions() {
        const QString path = dir_.filePath("mode.recovery");
        memofile::writeRecoveryFile(path, someWork(QStringLiteral("one")));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        memofile::writeRecoveryFile(path, someWork(QStringLiteral("two")));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QCOMPARE(memofile::readRecoveryFile(path, 50)->texts[0], QStringLiteral("two"));
    }

    void whatIsNotTheUsersOwnFileIsNotRead_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("FIFO nobody writes") << "fifo";
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("link to a good file") << "link";
        QTest::newRow("sparse, over the bound") << "sparse";
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("line ends alone") << "line ends";
        QTest::newRow("for 50 slots, asked for 10") << "fewer slots";
        QTest::newRow("a folder") << "folder";
    }
    void whatIsNotTheUsersOwnFileIsNotRead() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("Kestomi.ini.recovery");
        const QString good = dir.filePath("good");
        memofile::writeRecoveryFile(good, someWork(QStringLiteral("good")));
        int slotCount = 50;
        if (kind == "fifo")
            QVERIFY(hostile::makeFifo(path));
        else if (kind == "zero")
            QVERIFY(QFile::link("/dev/zero", path));
        else if (kind == "link")
            QVERIFY(QFile::link(good, path));
        else if (kind == "sparse")
            QVERIFY(hostile::makeSparse(path, qint64(1) << 30));
        else if (kind == "garbage")
            put(path, QByteArray("\xff\xfe\x00garbage\r\n", 12).repeated(1000));
        else if (kind == "line ends")
            put(path, QByteArray(4 * 1024 * 1024, '\r'));
        else if (kind == "fewer slots") {
            QVERIFY(QFile::copy(good, path));
            slotCount = 10;
        } else if (kind == "folder")
            QVERIFY(QDir(dir.path()).mkdir("Kestomi.ini.recovery"));
        std::optional<UnsavedWork> read = someWork(QStringLiteral("not read"));
        QVERIFY(hostile::endsInTime([&] { read = memofile::readRecoveryFile(path, slotCount); },
                                    kind == "fifo" ? path : QString()));
        QVERIFY(!read);
        // Only a regular file of the user's own is ever removed; a link, a
        // FIFO or a folder at the name stays.
        memofile::removeRecoveryFile(path);
        const bool kept = kind == "fifo" || kind == "zero" || kind == "link" || kind == "folder";
        QCOMPARE(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), kept);
    }

    // A file put at the name by someone else is neither read nor removed,
    // and in a folder everyone may write, no link of theirs is written through.
    void anotherUsersFileIsLeftAlone() {
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        QTemporaryDir dir;
        ::chmod(QFile::encodeName(dir.path()).constData(), 01777);
        const QString planted = dir.filePath("Kestomi.ini.recovery");
        memofile::writeRecoveryFile(planted, someWork(QStringLiteral("planted")));
        QCOMPARE(::chown(QFile::encodeName(planted).constData(), 4242, 4242), 0);
        QVERIFY(!memofile::readRecoveryFile(planted, 50));
        memofile::removeRecoveryFile(planted);
        QVERIFY(QFile::exists(planted));

        const QString target = dir.filePath("target");
        put(target, "theirs");
        const QString link = dir.filePath("link.recovery");
        QVERIFY(QFile::link(target, link));
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), 4242, 4242), 0);
        QVERIFY_THROWS_EXCEPTION(RuntimeError,
                                 memofile::writeRecoveryFile(link, someWork(QStringLiteral("x"))));
        QCOMPARE(contentOf(target), QByteArray("theirs"));
        QVERIFY(QFileInfo(link).isSymLink());
    }
};

QTEST_GUILESS_MAIN(TestRecoveryFile)
#include "test_recovery_file.moc"
