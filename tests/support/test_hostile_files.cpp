// SPDX-License-Identifier: MIT
#include <sys/stat.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "support/hostile_files.h"

namespace {

// What lstat says stands at a path: its type bits and size.
struct Found {
    // No file type has the value 0 and no file has the size -1, so a path where lstat finds
    // nothing cannot pass for a planted file.
    mode_t type = 0;
    qint64 size = -1;
};
// Uses lstat rather than stat so that a link is reported as S_IFLNK itself; stat would follow it
// and give the type of /dev/zero or fail on a dangling target.
Found found(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // The mask drops the permission bits, so a regular file compares equal to S_IFREG whatever its
    // mode.
    return {mode_t(st.st_mode & S_IFMT), qint64(st.st_size)};
}

}  // namespace

// The test kit's hostile files are what their kinds say, wherever a test
// plants them, and a second planting at the same path leaves them so.
class TestHostileFiles : public QObject {
    Q_OBJECT

private slots:
    void eachKindIsWhatItSays_data() {
        QTest::addColumn<hostile::File>("file");
        QTest::addColumn<uint>("type");
        QTest::addColumn<QString>("linksTo");
        QTest::addColumn<QString>("opened");  // empty: the planted path
        QTest::newRow("folder") << hostile::File(hostile::Kind::Folder) << uint(S_IFDIR)
                                << QString() << QString();
        QTest::newRow("FIFO") << hostile::File(hostile::Kind::Fifo) << uint(S_IFIFO) << QString()
                              << QString();
        // The type 0 of the device rows is a filler: a row that names an `opened` path leaves the
        // loop before types are compared.
        QTest::newRow("/dev/zero")
            << hostile::File(hostile::Kind::ZeroDevice) << 0u << QString() << "/dev/zero";
        QTest::newRow("/dev/urandom")
            << hostile::File(hostile::Kind::RandomDevice) << 0u << QString() << "/dev/urandom";
        QTest::newRow("link to /dev/zero") << hostile::File(hostile::Kind::LinkToZero)
                                           << uint(S_IFLNK) << "/dev/zero" << QString();
        QTest::newRow("link to /dev/urandom") << hostile::File(hostile::Kind::LinkToRandom)
                                              << uint(S_IFLNK) << "/dev/urandom" << QString();
        QTest::newRow("link to a file")
            << hostile::linkTo("other.txt") << uint(S_IFLNK) << "other.txt" << QString();
        // 3 GiB, 3221225472 bytes; the cast comes before the shift because the result does not fit
        // a 32-bit int.
        QTest::newRow("sparse") << hostile::sparse(qint64(3) << 30) << uint(S_IFREG) << QString()
                                << QString();
        QTest::newRow("unreadable")
            << hostile::File(hostile::Kind::Unreadable) << uint(S_IFREG) << QString() << QString();
        QTest::newRow("read-only")
            << hostile::File(hostile::Kind::ReadOnly) << uint(S_IFREG) << QString() << QString();
    }
    void eachKindIsWhatItSays() {
        QFETCH(hostile::File, file);
        QFETCH(uint, type);
        QFETCH(QString, linksTo);
        QFETCH(QString, opened);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("planted"));
        // The second round plants over what the first left, so a kind that cannot replace itself
        // fails here.
        for (int planting = 0; planting < 2; ++planting) {
            const std::optional<QString> got = hostile::plant(file, path, "bytes\r\n");
            QVERIFY(got);
            QCOMPARE(*got, opened.isEmpty() ? path : opened);
            if (!opened.isEmpty()) {
                QVERIFY(!QFileInfo::exists(path));  // a device is used where it is
                continue;
            }
            const Found f = found(path);
            QCOMPARE(uint(f.type), type);
            // symLinkTarget() gives an absolute path, so the relative "other.txt" is expected as
            // that name inside the temporary folder, while "/dev/zero" is compared as it stands.
            if (!linksTo.isEmpty())
                QCOMPARE(QFileInfo(path).symLinkTarget(),
                         linksTo.startsWith(u'/') ? linksTo : dir.filePath(linksTo));
            if (file.kind == hostile::Kind::Sparse)
                QCOMPARE(f.size, file.size);
            // The size 7 is the five letters of "bytes" plus CR and LF. Each kind lacks exactly
            // one owner permission: Unreadable keeps write without read, ReadOnly keeps read
            // without write.
            if (file.kind == hostile::Kind::Unreadable || file.kind == hostile::Kind::ReadOnly) {
                QCOMPARE(f.size, qint64(7));
                const QFile::Permissions p = QFile::permissions(path);
                QCOMPARE(bool(p & QFile::ReadOwner), file.kind == hostile::Kind::ReadOnly);
                QCOMPARE(bool(p & QFile::WriteOwner), file.kind == hostile::Kind::Unreadable);
            }
        }
    }

    // Only a FIFO is opened for writing when a step waits too long.
    void onlyAFifoIsReleased() {
        QCOMPARE(hostile::fifoOf(hostile::Kind::Fifo, QStringLiteral("/x")), QStringLiteral("/x"));
        QCOMPARE(hostile::fifoOf(hostile::Kind::LinkToZero, QStringLiteral("/x")), QString());
    }

    // Nothing planted where the folder is missing: the test is told.
    void aRefusedPlantingSaysSo() {
        QTemporaryDir dir;
        // The temporary folder exists but its subfolder "missing" is never created, so creating
        // anything at this path fails, even for root.
        const QString path = dir.filePath(QStringLiteral("missing/planted"));
        for (hostile::Kind kind : {hostile::Kind::Fifo, hostile::Kind::LinkToZero,
                                   hostile::Kind::Unreadable, hostile::Kind::ReadOnly})
            QVERIFY(!hostile::plant(kind, path));
        // A sparse file carries its size, so it is built by its own function instead of joining
        // the loop over bare kinds; 10 bytes keep the size from being the reason for the refusal.
        QVERIFY(!hostile::plant(hostile::sparse(10), path));
    }
};

QTEST_GUILESS_MAIN(TestHostileFiles)
#include "test_hostile_files.moc"
