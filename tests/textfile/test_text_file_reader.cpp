// SPDX-License-Identifier: MIT
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <functional>

#include "core/runtime_error.h"
#include "support/file_permission_override.h"
#include "support/hostile_files.h"
#include "support/long_path.h"
#include "support/utf16_units.h"
#include "textfile/text_file.h"

// Line reading on the bytes: CR LF or a lone CR ends a line, a lone LF is
// part of one (or, for Unix line ends, each LF ends a line), a last line
// without an end is read whole, and asking past the end fails.
class TestTextFileReader : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // The bound, in bytes, for readers that are not themselves testing it. The longest rows, a
    // little over three reads of kReadSize, have to stay within it, or their tests fail at the
    // open.
    static constexpr qint64 kMost = 1024 * 1024;

    // Writes the bytes below dir_ and returns the path. WriteOnly truncates, so the loops below
    // can use one name again and again and start from fresh content each time. A failure ends the
    // whole program with qFatal, since QVERIFY returns without a value and cannot stand in a
    // function that returns a QString.
    QString fileWith(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write the fixture %s", qPrintable(path));
        // The QFile is closed as it goes out of scope, which flushes its buffer: a reader opened
        // on the returned path finds all the bytes.
        return path;
    }

    // `body` must fail by running out of lines.
    static void expectPastEnd(const std::function<void()>& body) {
        // Handlers are tried in order, so PastEndOfFile has to be caught before RuntimeError: a
        // handler for a base class placed first would take it too. QFAIL returns from this helper
        // alone; the calling test is marked as failed but runs on after the call.
        try {
            body();
        } catch (const PastEndOfFile&) {
            return;
        } catch (const RuntimeError& e) {
            QFAIL(e.what());
        }
        QFAIL("no failure");
    }

    // `body` must fail in any other way: the file was not opened or not read.
    static void expectFileFailure(const std::function<void()>& body) {
        try {
            body();
        } catch (const PastEndOfFile&) {
            // Running out of lines would mean that the file was opened and read to its end, which
            // is not the failure asked for here.
            QFAIL("ran out of lines instead");
        } catch (const RuntimeError&) {
            return;
        }
        QFAIL("no failure");
    }

private slots:
    void cutsLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // No bytes are no line at all, while a line end alone, as further down, is one empty line.
        // A line end closes a line and does not open another after it.
        QTest::newRow("0 bytes") << QByteArray() << QStringList{};
        QTest::newRow("one line without an end") << QByteArray("abc") << QStringList{"abc"};
        QTest::newRow("one line with CR LF") << QByteArray("abc\r\n") << QStringList{"abc"};
        QTest::newRow("two lines") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("last line unterminated") << QByteArray("a\r\nbc") << QStringList{"a", "bc"};
        QTest::newRow("only a line end") << QByteArray("\r\n") << QStringList{""};
        QTest::newRow("two empty lines") << QByteArray("\r\n\r\n") << QStringList{"", ""};
        QTest::newRow("lone CR ends a line") << QByteArray("a\rb") << QStringList{"a", "b"};
        // The first CR is not followed by LF and ends an empty line by itself; the second forms a
        // pair with its LF. That makes two lines, not three.
        QTest::newRow("CR then CR LF") << QByteArray("\r\r\n") << QStringList{"", ""};
        QTest::newRow("trailing lone CR") << QByteArray("a\r") << QStringList{"a"};
        QTest::newRow("lone LF is text") << QByteArray("a\nb\r\n") << QStringList{"a\nb"};
        QTest::newRow("LF alone") << QByteArray("\n") << QStringList{"\n"};
        QTest::newRow("LF CR") << QByteArray("a\n\rb") << QStringList{"a\n", "b"};
        QTest::newRow("CR LF LF") << QByteArray("a\r\n\nb") << QStringList{"a", "\nb"};
        QTest::newRow("code page 932 lines")
            << QByteArray::fromHex("82 A0 0D 0A 95 5C 68 5C 66 0D 0A")
            << QStringList{"あ", "表h\\f"};
        // 81 is a lead byte, but the CR after it is not taken as its trail byte: the line is cut
        // at 0D 0A first, the 81 left alone decodes to the default character ・, and 41 is the next
        // line.
        QTest::newRow("lead byte before CR LF")
            << QByteArray::fromHex("81 0D 0A 41") << QStringList{"・", "A"};
        // The length is given because a QByteArray made from a plain literal stops at the first
        // NUL; the five bytes are a, NUL, b, CR and LF.
        QTest::newRow("NUL inside a line")
            << QByteArray("a\0b\r\n", 5) << QStringList{units(u"a\0b")};
        // A file is read kReadSize bytes at a time: lines across the pieces.
        const qsizetype piece = TextFileReader::kReadSize;
        // One byte short of a read, so the first byte appended to it is the last of that read and
        // the second begins the next. With "\r\nb" the CR is at index piece - 1 and the LF at
        // index piece; the reader has to remember the CR, or the LF would turn up as text in front
        // of b.
        const QByteArray a(piece - 1, 'a');
        QTest::newRow("CR ends one read, LF begins the next")
            << a + "\r\nb" << QStringList{QString(a), "b"};
        QTest::newRow("lone CR ends one read") << a + "\rb\r\n" << QStringList{QString(a), "b"};
        QTest::newRow("last byte a CR at the end of a read") << a + "\r" << QStringList{QString(a)};
        // Here piece - 2 letters and the CR LF fill the read exactly, and c is the first byte of
        // the next one.
        QTest::newRow("CR LF ends one read")
            << a.left(piece - 2) + "\r\nc" << QStringList{QString(a.left(piece - 2)), "c"};
        QTest::newRow("one line over three reads, then more")
            << QByteArray(3 * piece + 5, 'x') + "\r\n\r\ny"
            << QStringList{QString(3 * piece + 5, u'x'), "", "y"};
        // The lead byte 82 ends one read and its trail byte A0 begins the next. Decoding each read
        // separately would tear the character apart, so a line's bytes have to be joined before
        // they are decoded.
        QTest::newRow("a double-byte character across two reads")
            << a + "\x82\xa0\r\n"
            << QStringList{QString(a) + u'あ'};
    }
    void cutsLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        // From memory and from a file: the same lines.
        TextFileReader fromFile(fileWith(QStringLiteral("lines.txt"), bytes), kMost);
        TextFileReader inMemory = TextFileReader::fromBytes(bytes);
        for (TextFileReader* reader : {&fromFile, &inMemory}) {
            QStringList read;
            while (!reader->atEnd()) read << reader->readLine();
            QCOMPARE(read, lines);
            // atEnd() has just returned true, so one more readLine() must throw PastEndOfFile
            // rather than return an empty line.
            expectPastEnd([&] { reader->readLine(); });
        }
    }

    // The bytes of the first k lines, line ends and all, read as lines again
    // give those lines; the reader goes on with the next.
    void lineBytesHoldTheLines_data() { cutsLines_data(); }
    void lineBytesHoldTheLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        // k runs one past the number of lines: asking for more lines than there are must give all
        // of them and not fail. QStringList::mid cuts off at the end in the same way, so the
        // expected values need no special case. For lines a and b, k = 3 expects both and an empty
        // rest.
        for (qsizetype k = 0; k <= lines.size() + 1; ++k) {
            TextFileReader file(fileWith(QStringLiteral("lines.txt"), bytes), kMost);
            // Two readers take part: `file` gives up the raw bytes of k lines, and `first` cuts
            // those bytes again. What `file` still returns afterwards shows where it stopped.
            TextFileReader first = TextFileReader::fromBytes(file.readLineBytes(k));
            QStringList read;
            while (!first.atEnd()) read << first.readLine();
            QCOMPARE(read, lines.mid(0, k));
            QStringList rest;
            while (!file.atEnd()) rest << file.readLine();
            QCOMPARE(rest, lines.mid(k));
        }
        // The same after a line read as text.
        if (lines.isEmpty())
            return;
        // One line is already gone, so k = lines.size() again asks for one more than is left.
        // Reading as text and reading as bytes must share one position: where the first line's CR
        // ends a read, its LF must not appear at the start of the bytes taken next.
        for (qsizetype k = 0; k <= lines.size(); ++k) {
            TextFileReader file(fileWith(QStringLiteral("lines.txt"), bytes), kMost);
            QCOMPARE(file.readLine(), lines.first());
            TextFileReader next = TextFileReader::fromBytes(file.readLineBytes(k));
            QStringList read;
            while (!next.atEnd()) read << next.readLine();
            QCOMPARE(read, lines.mid(1, k));
            QStringList rest;
            while (!file.atEnd()) rest << file.readLine();
            QCOMPARE(rest, lines.mid(1 + k));
        }
    }

    // Lines of Unix line ends: each LF ends one, a CR is text.
    void cutsLinesAtEachLf_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("0 bytes") << QByteArray() << QStringList{};
        QTest::newRow("one line without an end") << QByteArray("abc") << QStringList{"abc"};
        QTest::newRow("one line with LF") << QByteArray("abc\n") << QStringList{"abc"};
        QTest::newRow("two lines") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("an empty line between") << QByteArray("a\n\nb") << QStringList{"a", "", "b"};
        QTest::newRow("LF alone") << QByteArray("\n") << QStringList{""};
        // Only the LFs cut: the CR before the first LF stays at the end of "a\r", and the lone one
        // stays inside "b\rc".
        QTest::newRow("a CR is text") << QByteArray("a\r\nb\rc\n") << QStringList{"a\r", "b\rc"};
        QTest::newRow("code page 932 lines")
            << QByteArray::fromHex("82 A0 0A 95 5C 68 5C 66 0A") << QStringList{"あ", "表h\\f"};
        const qsizetype piece = TextFileReader::kReadSize;
        const QByteArray a(piece - 1, 'a');
        QTest::newRow("LF ends one read") << a + "\nb\n" << QStringList{QString(a), "b"};
        // The extra a fills the first read to its last byte, so the LF is at index piece, the
        // first byte of the second read.
        QTest::newRow("LF begins the next read")
            << a + "a\nb" << QStringList{QString(a) + "a", "b"};
        QTest::newRow("one line over three reads")
            << QByteArray(3 * piece + 5, 'x') + "\n\ny"
            << QStringList{QString(3 * piece + 5, u'x'), "", "y"};
    }
    void cutsLinesAtEachLf() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        TextFileReader inMemory = TextFileReader::fromBytes(bytes, cp932Codec(), LineEnds::Lf);
        QStringList read;
        while (!inMemory.atEnd()) read << inMemory.readLine();
        QCOMPARE(read, lines);
        expectPastEnd([&] { inMemory.readLine(); });
        // The first k lines' bytes from the file, the rest left as it was.
        for (qsizetype k = 0; k <= lines.size() + 1; ++k) {
            TextFileReader file(fileWith(QStringLiteral("lf.txt"), bytes), kMost);
            // The file reader was opened without naming line ends; they are given with this call
            // and apply to the bytes it takes.
            const QByteArray first = file.readLineBytes(k, LineEnds::Lf);
            TextFileReader firstLines =
                TextFileReader::fromBytes(first, cp932Codec(), LineEnds::Lf);
            QStringList firstRead;
            while (!firstLines.atEnd()) firstRead << firstLines.readLine();
            QCOMPARE(firstRead, lines.mid(0, k));
            // Taken bytes and re-encoded rest must add up to the file, so no byte is lost or
            // doubled, line ends included. This needs rows whose bytes survive decoding and
            // encoding: a stray lead byte 81 would become ・ and come back as 81 45.
            QCOMPARE(first + cp932Codec().encode(file.readRest()), bytes);
        }
    }

    // Whether what is left of the file holds a CR; nothing is taken.
    void lineEndsOfTheRest_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("lf");
        QTest::newRow("0 bytes") << QByteArray() << true;
        QTest::newRow("no line end at all") << QByteArray("abc") << true;
        QTest::newRow("LF lines") << QByteArray("a\nb\n") << true;
        QTest::newRow("CR LF lines") << QByteArray("a\r\nb\r\n") << false;
        QTest::newRow("a lone CR") << QByteArray("a\rb") << false;
        // Three hundred bytes without a CR come first, so the answer cannot be settled by the
        // first LF, nor by the first few lines.
        QTest::newRow("a CR after sixty LF lines")
            << QByteArray("line\n").repeated(60) + "\r" << false;
        const qsizetype piece = TextFileReader::kReadSize;
        // The CR is at index 2 * piece, the first byte of the third read. The search has to go on
        // through the file until it meets a CR or the end.
        QTest::newRow("a CR two reads on") << QByteArray(2 * piece, 'a') + "\r" << false;
        QTest::newRow("no CR in three reads") << QByteArray(3 * piece, '\n') << true;
        QTest::newRow("a CR as the first byte of the second read")
            << QByteArray(piece, '\n') + "\r" << false;
    }
    void lineEndsOfTheRest() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, lf);
        const LineEnds expected = lf ? LineEnds::Lf : LineEnds::CrLfOrCr;
        TextFileReader file(fileWith(QStringLiteral("ends.txt"), bytes), kMost);
        QCOMPARE(file.lineEndsOfRest(), expected);
        // Whatever the search read ahead must still be there for readRest(). The rows are plain
        // ASCII, which code page 932 decodes to the same characters, so toLatin1() gives back the
        // original bytes.
        QCOMPARE(file.readRest().toLatin1(), bytes);
        // After a first line read: from there on.
        TextFileReader after(fileWith(QStringLiteral("ends.txt"), "x\r\n" + bytes), kMost);
        QCOMPARE(after.readLine(), QStringLiteral("x"));
        // The CR LF of the line already read does not count: after "x\r\n", the rest "a\nb\n" is
        // still Lf.
        QCOMPARE(after.lineEndsOfRest(), expected);
        QCOMPARE(after.readRest().toLatin1(), bytes);
    }

    // A file of the bound's size is read; a larger one is refused at the open.
    void boundIsTheLargestFileRead() {
        const QString path = fileWith(QStringLiteral("ten.txt"), "0123\r\n5678");
        // The content is 4 + 2 + 4 = 10 bytes, so a bound of 10 just admits it, and 9 must fail in
        // the constructor, before any line is asked for.
        TextFileReader reader(path, 10);
        QCOMPARE(reader.readLine(), QStringLiteral("0123"));
        QCOMPARE(reader.readLine(), QStringLiteral("5678"));
        QVERIFY(reader.atEnd());
        expectFileFailure([&] { TextFileReader tooSmallABound(path, 9); });
    }

    // A file that is larger than the bound by the time it is read: reading
    // stops one byte past the bound and fails.
    void readsNoFurtherThanTheBound_data() {
        QTest::addColumn<bool>("grows");
        QTest::newRow("a file that grew since it was opened") << true;
        QTest::newRow("a /proc file, whose size is 0") << false;
    }
    void readsNoFurtherThanTheBound() {
        QFETCH(bool, grows);
        constexpr qint64 kBound = 100;
        QString path = QStringLiteral("/proc/self/maps");
        if (grows)
            path = fileWith(QStringLiteral("growing.txt"), "short\r\n");
        // Both files pass the size check at the open: the growing one has 7 bytes then, and the
        // /proc file reports 0. Only counting the bytes while reading can stop them.
        TextFileReader reader(path, kBound);
        if (grows) {
            QFile more(path);
            QVERIFY(more.open(QIODevice::Append));
            // Makes the file 7 + 100 = 107 bytes long, over the bound of 100. QFile buffers the
            // write, and `more` closing at the end of this block puts it into the file before the
            // reader goes on.
            QVERIFY(more.write(QByteArray(kBound, 'x')) == kBound);
        }
        // The whole loop is inside the body because either atEnd() or readLine() may be the call
        // that reads too far.
        expectFileFailure([&] {
            while (!reader.atEnd()) reader.readLine();
        });
    }

    // What is no regular file is refused at once, as a file that cannot be
    // opened: nothing of it is read, and nothing waits for a writer.
    void refusesWhatIsNoRegularFile_data() {
        QTest::addColumn<hostile::File>("file");
        QTest::newRow("/dev/zero") << hostile::File(hostile::Kind::ZeroDevice);
        QTest::newRow("/dev/urandom") << hostile::File(hostile::Kind::RandomDevice);
        QTest::newRow("a FIFO nobody writes") << hostile::File(hostile::Kind::Fifo);
        QTest::newRow("a folder") << hostile::File(hostile::Kind::Folder);
        QTest::newRow("a link to /dev/zero") << hostile::File(hostile::Kind::LinkToZero);
        QTest::newRow("a sparse file one byte over the bound") << hostile::sparse(kMost + 1);
        // The qint64 is needed before the shift: 2 << 30 is 2147483648, one more than a 32-bit int
        // holds.
        QTest::newRow("a sparse file of 2 GB") << hostile::sparse(qint64(2) << 30);
    }
    void refusesWhatIsNoRegularFile() {
        QFETCH(hostile::File, file);
        QTemporaryDir dir;
        const std::optional<QString> planted = hostile::plant(file, dir.filePath("planted"));
        QVERIFY(planted);
        const QString path = *planted;
        const QString fifo = hostile::fifoOf(file, path);
        // The body only records how it ended, and the checks follow once endsInTime has returned.
        // Read is the starting value, so it remains when neither the open nor readRest() throws.
        enum class Ending { Read, RanOutOfLines, Refused };
        Ending ending = Ending::Read;
        const bool ended = hostile::endsInTime(
            [&] {
                try {
                    TextFileReader reader(path, kMost);
                    reader.readRest();
                } catch (const PastEndOfFile&) {
                    ending = Ending::RanOutOfLines;
                } catch (const RuntimeError&) {
                    ending = Ending::Refused;
                }
            },
            fifo);
        // Checked first because `ending` says something only once the body has finished; a reader
        // still waiting would leave it at Read and be reported as having read the file.
        QVERIFY2(ended, "the reader waited for the file");
        QVERIFY2(ending != Ending::Read, "the file was read");
        QVERIFY2(ending == Ending::Refused, "the file ran out of lines instead of being refused");
    }

    void readRestKeepsLineEnds() {
        TextFileReader reader = TextFileReader::fromBytes("a\r\nb\rc\n\x82\xa0\r\n");
        QCOMPARE(reader.readLine(), QStringLiteral("a"));
        QCOMPARE(reader.readRest(), QStringLiteral("b\rc\nあ\r\n"));
        QVERIFY(reader.atEnd());
        // At the end readRest() gives an empty string, unlike readLine(), which throws there.
        QCOMPARE(reader.readRest(), QString());
    }

    // A path longer than one system call takes is read as it was written:
    // one folder at a time, relative and absolute, through a link too.
    void readsAFileWhosePathIsLongerThanPathMax() {
        LongFolder deep(dir_.path(), 5000);
        QVERIFY(deep.made());
        const QString path = deep.filePath(QStringLiteral("memo.txt"));
        // Makes sure the path is long enough for the test to mean anything. PATH_MAX counts bytes,
        // so the encoded name is measured and not the QString.
        QVERIFY(QFile::encodeName(path).size() > PATH_MAX);
        {
            // The writer gets the same overlong path, so writing through it is tested as well; the
            // block destroys the writer before the file is read.
            TextFileWriter writer(path);
            writer.writeLine(u"あ");
            writer.writeLine(u"b");
            writer.commit();
        }
        QCOMPARE(deep.contentOf(QStringLiteral("memo.txt")), QByteArray("\x82\xa0\r\nb\r\n"));
        // A link to the first folder of the chain, and the path through it.
        const qsizetype firstEnd = path.indexOf(u'/', dir_.path().size() + 1);
        const QString link = dir_.filePath(QStringLiteral("deep-link"));
        // The search for the slash began behind the temporary folder's own, so the link stands for
        // the first folder only. With /t as temporary folder and /t/a/b/memo.txt as path,
        // deep-link points to /t/a and the path through it is /t/deep-link/b/memo.txt.
        QVERIFY(QFile::link(path.left(firstEnd), link));
        const QString throughLink = link + path.mid(firstEnd);
        const QString relative = QDir::current().relativeFilePath(path);
        for (const QString& name : {path, relative, throughLink}) {
            TextFileReader reader(name, kMost);
            QCOMPARE(reader.readLine(), QStringLiteral("あ"));
            QCOMPARE(reader.readLine(), QStringLiteral("b"));
            QVERIFY(reader.atEnd());
        }
        QVERIFY(QFile::remove(link));
        expectFileFailure(
            [&] { TextFileReader missing(deep.filePath(QStringLiteral("missing.txt")), kMost); });
    }

    // The path: empty, missing, or a planted file.
    void openFailures_data() {
        QTest::addColumn<std::optional<hostile::File>>("file");
        QTest::addColumn<QString>("name");
        // No file to plant: the path is passed to the reader as it is.
        QTest::newRow("empty name") << std::optional<hostile::File>() << QString();
        QTest::newRow("no such file") << std::optional<hostile::File>() << "missing.txt";
        QTest::newRow("folder") << std::optional(hostile::File(hostile::Kind::Folder)) << "folder";
        QTest::newRow("no read permission")
            << std::optional(hostile::File(hostile::Kind::Unreadable)) << "secret.txt";
    }
    void openFailures() {
        QFETCH(std::optional<hostile::File>, file);
        QFETCH(QString, name);
        // An empty name stays an empty path; dir_.filePath() would turn it into the path of the
        // temporary folder, and the row would test a folder instead.
        QString path = name.isEmpty() ? QString() : dir_.filePath(name);
        if (file) {
            const std::optional<QString> planted = hostile::plant(*file, path);
            QVERIFY(planted);
            path = *planted;
        }
        // Root may read a file whatever its permission bits say, so the unreadable file would open
        // and the row would fail. This has to come before the reader is made and live until the
        // open has been tried.
        FilePermissionOverrideOff asUser;
        if (!asUser.usable())
            QSKIP("cannot drop root's file permission override here");
        expectFileFailure([&] { TextFileReader reader(path, kMost); });
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestTextFileReader)
#include "test_text_file_reader.moc"
