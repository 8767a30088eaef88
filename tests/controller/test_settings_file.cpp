// SPDX-License-Identifier: MIT
#include <QtTest>

#include "controller/strip_controller.h"
#include "core/runtime_error.h"
#include "support/fake_toolkit.h"
#include "support/file_permission_override.h"
#include "support/settings_file_lines.h"
#include "support/settings_file_test.h"
#include "textfile/codec.h"

namespace {

// The operation a row makes the window refuse, if any.
using Refusal = std::optional<FakeToolkit::Call>;
// Wraps the operation twice, first in a Call and then in the optional, because Qt Test takes a
// table value only if its type is exactly that of the column, here Refusal.
Refusal refusal(FakeToolkit::WindowOp op) {
    return FakeToolkit::Call(op);
}
// An empty optional. The tests check it before inserting into the toolkit's refuse set, so a row
// carrying this value runs with nothing refused.
const Refusal kNothingRefused;

// One run of the strip on the fake toolkit, its executable in a folder of its own.
struct Run {
    // Links both ways: the form already holds a reference to the toolkit, and the toolkit gets a
    // pointer back to the form here in the body, once both members exist.
    explicit Run(const QString& folder) {
        tk.appFolder = folder;
        tk.events = &form;
    }
    // Start-up goes through the toolkit, which is handed the form, so a test has to put its file,
    // window values and refusals in place before this call.
    void start() { tk.start(form); }
    // Calls the unload handler directly, with no start and no close before it. The writing tests
    // use it to save a state they have set by hand. Tests of a whole session use tk.close()
    // instead.
    void unload() { form.Form_Unload(); }
    HandlerState& S() { return form.state(); }
    bool onTop() const { return tk.onTop(); }

    // Must stay declared before form: members are built in this order and destroyed in reverse, so
    // the toolkit the form refers to exists for the whole life of the form.
    FakeToolkit tk;
    StripController form{tk};
};

// Reads of the window's values, logged and numbered: each read gives
// 1000 + 15 n for the n-th read, so a written file shows when each was read.
class CountingToolkit : public FakeToolkit {
public:
    // The four overrides do not consult the place and size fields a test can set on the fake. What
    // they return depends solely on how many reads came before.
    double windowLeft() const override { return read(QStringLiteral("Left")); }
    double windowTop() const override { return read(QStringLiteral("Top")); }
    double windowWidth() const override { return read(QStringLiteral("Width")); }
    double windowHeight() const override { return read(QStringLiteral("Height")); }

    // Mutable because the overridden getters are const. Its size is also the read counter, so
    // clearing the list restarts both the returned values and the count that failAtRead is
    // compared with.
    mutable QStringList reads;
    int failAtRead = 0;  // the read that fails, counted from 1; 0 for none

private:
    // Logs first and computes afterwards, so the first read has number 1 and gives 1015, the
    // second 1030. Every value lies above 720, which lets the height check at the close pass.
    double read(const QString& what) const {
        reads << what;
        // The list has at least one entry by now, so 0 never matches. A failing read has already
        // been logged and counted when it throws.
        if (reads.size() == failAtRead)
            throw RuntimeError(what + QStringLiteral(" refused"));
        return 1000 + 15 * reads.size();
    }
};

}  // namespace

// Qt Test pairs the slots by name: a slot ending in _data fills a table, and the slot without that
// ending runs once for each row, fetching the columns by their names. A column renamed in one must
// be renamed in the other. The first group of tests writes a file and checks the start, the second
// sets a state and checks the file written at the end, and the third does both in turn.
class TestSettingsFile : public SettingsFileTest {
    Q_OBJECT

private slots:
    // Runs once before the first test. Test mode moves the user's config location to a place of
    // its own, which matters because the last two tests delete that folder with all it holds.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before each test and again before each row, so that no settings file is carried from
    // one row to the next. Several tests compare the full list of folder entries and rely on that.
    void init() { makeFolder(); }

    // ---- start-up ----

    void storedSwitchDecidesTheStartingStacking_data() {
        // A null array means that no file is written, while QByteArray("") is empty but not null
        // and produces a file of no bytes.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<int>("frontSW");

        QTest::newRow("no settings file") << QByteArray() << true << 1;
        QTest::newRow("empty file") << QByteArray("") << true << 1;
        QTest::newRow("no front pair") << line(key::File, "C:\\a.txt") << true << 1;
        // 1E39 is beyond the largest single float, about 3.4E38, so the reading ends at the
        // height. The -1 behind it is never reached and the window starts on top, as it does
        // without a file.
        QTest::newRow("reading ended before it")
            << line(key::Height, " 1E39 ") + line(key::Front, "-1 ") << true << 1;
        QTest::newRow("out of the 16-bit range") << line(key::Front, " 40000 ") << true << 1;
        // The -1 was already stored when 40000, above 32767, ended the reading. A failure does not
        // bring back the default.
        QTest::newRow("out of range keeps the value before")
            << line(key::Front, "-1 ") + line(key::Front, " 40000 ") << false << -1;
        QTest::newRow("1") << line(key::Front, " 1 ") << true << 1;
        QTest::newRow("-1") << line(key::Front, "-1 ") << false << -1;
        // Of the values that can be read, the one that rounds to 1 means on top. Everything else
        // is brought to -1, so the state is 1 or -1 afterwards and a click can flip it by its
        // sign.
        QTest::newRow("0") << line(key::Front, " 0 ") << false << -1;
        QTest::newRow("text without a number") << line(key::Front, "abc") << false << -1;
        QTest::newRow("empty value") << line(key::Front, "") << false << -1;
        QTest::newRow("2") << line(key::Front, " 2 ") << false << -1;
        QTest::newRow("-5") << line(key::Front, "-5 ") << false << -1;
        QTest::newRow("300") << line(key::Front, " 300 ") << false << -1;
        QTest::newRow("0.6 rounds to 1") << line(key::Front, " 0.6 ") << true << 1;
        QTest::newRow("1.4 rounds to 1") << line(key::Front, " 1.4 ") << true << 1;
        // Halves go to the even neighbour: 0.5 gives 0 and 1.5 gives 2. Neither is 1, so both
        // start in normal stacking, whereas rounding halves up would turn 0.5 into 1.
        QTest::newRow("0.5 rounds to 0") << line(key::Front, " 0.5 ") << false << -1;
        QTest::newRow("1.5 rounds to 2") << line(key::Front, " 1.5 ") << false << -1;
        QTest::newRow("hex 1") << line(key::Front, "&H1") << true << 1;
        QTest::newRow("-32768") << line(key::Front, "-32768 ") << false << -1;
        // The range is checked after rounding. -32768.5 goes to the even -32768, which still fits
        // in 16 bits, while 32767.5 goes to 32768, which does not, so that row keeps the default
        // 1.
        QTest::newRow("-32768.5 rounds to -32768") << line(key::Front, "-32768.5") << false << -1;
        QTest::newRow("32767.5 rounds out of range") << line(key::Front, " 32767.5") << true << 1;
        QTest::newRow("in quotes") << line(key::Front, "\"-1\"") << false << -1;
        QTest::newRow("last one stands")
            << line(key::Front, "-1 ") + line(key::Front, " 1 ") << true << 1;
    }
    void storedSwitchDecidesTheStartingStacking() {
        QFETCH(QByteArray, file);
        QFETCH(bool, onTop);
        QFETCH(int, frontSW);
        // Tests for null and not for empty, so the row with the empty file still gets its file.
        if (!file.isNull())
            writeSettings(file);
        Run run(folder());
        run.start();
        QCOMPARE(int(run.S().FrontSW), frontSW);
        QCOMPARE(run.tk.onTopPicture, onTop);
        // The stacking is asked for once, after the file has been read, and not once for each
        // pair. The size_t matches the type of size(), as QCOMPARE wants both sides alike.
        QCOMPARE(run.tk.stackingRequests.size(), std::size_t(1));
        // The switch, the picture on the button and the window itself are three separate places.
        // All of them have to agree with the stored value.
        QCOMPARE(run.onTop(), onTop);
        QVERIFY(run.tk.shownByStackingRequest);
    }

    // The four values set before the start stand for the window as it was created. They differ
    // from one another, so a value landing in the wrong property would show.
    void noSettingsFileKeepsTheCreatedWindow() {
        Run run(folder());
        run.tk.left = 300;
        run.tk.top = 450;
        run.tk.width = 9000;
        run.tk.height = 1000;
        run.start();
        // Lets one tick pass as well, so that the checks cover the work done after the start and
        // not just the start itself.
        run.tk.tick();
        QCOMPARE(run.tk.left, 300.0);
        QCOMPARE(run.tk.top, 450.0);
        QCOMPARE(run.tk.width, 9000.0);
        QCOMPARE(run.tk.height, 1000.0);
        QVERIFY(run.S().BackFile.isEmpty());
        QVERIFY(run.onTop());
        QCOMPARE(run.S().slotStore.memoGroup(), 0);
        QCOMPARE(run.S().slotStore.note(), 0);
        for (int k = 0; k < kColumnCount; ++k) QVERIFY(run.tk.columnText(k).isEmpty());
        QCOMPARE(folderEntries(), QStringList{});  // reading creates nothing
    }

    void unreadableSettingsFileAppliesNothing() {
        // A directory cannot be opened as a file by any user. Taking away the read permission
        // would not stop a superuser, and the test would then depend on who runs it.
        QVERIFY(QDir(folder()).mkdir(QStringLiteral("Kestomi.ini")));  // a folder of that name
        Run run(folder());
        run.tk.left = 300;
        run.start();
        QCOMPARE(run.tk.left, 300.0);
        QVERIFY(run.onTop());
    }

    void wholeFileIsApplied() {
        writeSettings(line(key::File, "C:\\memo\\a.txt") + line(key::Front, "-1 ") +
                      line(key::Top, " 1200 ") + line(key::Left, " 960 ") +
                      line(key::Height, " 1500 ") + line(key::Width, " 9000 "));
        Run run(folder());
        run.start();
        QCOMPARE(run.S().BackFile, QStringLiteral("C:\\memo\\a.txt"));
        QVERIFY(!run.onTop());
        QCOMPARE(run.tk.top, 1200.0);
        QCOMPARE(run.tk.left, 960.0);
        QCOMPARE(run.tk.height, 1500.0);
        QCOMPARE(run.tk.width, 9000.0);
        // In file order; each size change laid the columns out inside its set.
        const QStringList sets =
            run.tk.calls.filter(QRegularExpression("^setWindow(Top|Left|Height|Width)$"));
        // The calls come in the order of the pairs in the file, top before left and height before
        // width, with no further set from a correction, since all four values are usable.
        QCOMPARE(sets, (QStringList{"setWindowTop", "setWindowLeft", "setWindowHeight",
                                    "setWindowWidth"}));
        // One resize for the height and one for the width. A depth of 1 means that neither resize
        // set off another from inside itself, because a height of 1500 needs no correcting.
        QCOMPARE(run.tk.resizeRuns, 2);
        QCOMPARE(run.tk.maxResizeDepth, 1);
        // For a width of 9000 this is (9000 - 1650) / 10 - 5 = 730, the width of the last column
        // after the second resize.
        QCOMPARE(run.tk.columns[9].width, float((9000 - 1650) / 10.0 - 5));
    }

    void heightIsBroughtIntoRangeThroughFormResize_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<double>("height");
        // The limits are 720 and 5000: 0 and 719 are raised to the lower one, 9000 is cut to the
        // upper one, and 2000 lies between them and stays.
        QTest::newRow("0") << QByteArray(" 0 ") << 720.0;
        QTest::newRow("no number: the created height") << QByteArray("abc") << 1000.0;
        QTest::newRow("empty: the created height") << QByteArray("") << 1000.0;
        QTest::newRow("719") << QByteArray(" 719 ") << 720.0;
        QTest::newRow("9000") << QByteArray(" 9000 ") << 5000.0;
        QTest::newRow("2000") << QByteArray(" 2000 ") << 2000.0;
    }
    void heightIsBroughtIntoRangeThroughFormResize() {
        QFETCH(QByteArray, value);
        QFETCH(double, height);
        writeSettings(line(key::Height, value) + line(key::Front, "-1 "));
        Run run(folder());
        // A created height that none of the corrected values equals, so a height that was left
        // alone can be told from one that was set.
        run.tk.height = 1000;
        run.start();
        QCOMPARE(run.tk.height, height);
        // Asks for at least one resize and not for an exact number, because bringing a height into
        // range changes the size a second time. The two rows that keep 1000 must show no resize at
        // all.
        QCOMPARE(run.tk.resizeRuns >= 1, height != 1000);  // a size that changes is laid out
        QVERIFY(!run.onTop());                             // the reading went on after the height
    }

    // A width that cannot show the four buttons (up to 1540 twips), or one
    // that is no number at all, gives way to the width the window was created
    // with; every other width is applied as it stands. The reading goes on.
    void anUnusableWidthGivesWayToTheCreatedOne_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<double>("width");
        const double created = 9000;
        QTest::newRow("empty") << line(key::Width, "") << created;
        QTest::newRow("text") << line(key::Width, "abc") << created;
        QTest::newRow("hex without digits") << line(key::Width, "&H") << created;
        QTest::newRow("0") << line(key::Width, " 0 ") << created;
        QTest::newRow("7, no whole pixel") << line(key::Width, " 7 ") << created;
        QTest::newRow("negative") << line(key::Width, "-15 ") << created;
        // With the next row this fixes the limit: 1539 is refused and 1540 is the first width
        // accepted.
        QTest::newRow("just below the buttons") << line(key::Width, " 1539 ") << created;
        QTest::newRow("the buttons exactly") << line(key::Width, " 1540 ") << 1540.0;
        QTest::newRow("no column laid out") << line(key::Width, " 1699 ") << 1699.0;
        QTest::newRow("as written") << line(key::Width, " 13725 ") << 13725.0;
        // The fallback is the width at creation, not the last good one. The 5000 was applied
        // already and still gives way to 9000.
        QTest::newRow("a good width, then none")
            << line(key::Width, " 5000 ") + line(key::Width, "") << created;
        QTest::newRow("an unusable width, then a good one")
            << line(key::Width, " 7 ") + line(key::Width, " 5000 ") << 5000.0;
        QTest::newRow("the last of two widths stands")
            << line(key::Width, " 9000 ") + line(key::Width, " 8000 ") << 8000.0;
    }
    void anUnusableWidthGivesWayToTheCreatedOne() {
        QFETCH(QByteArray, file);
        QFETCH(double, width);
        // The width stands between two other pairs: the height shows that the pairs before it were
        // applied, and the switch that those after it were.
        writeSettings(line(key::Height, " 1500 ") + file + line(key::Front, "-1 "));
        Run run(folder());
        run.tk.width = 9000;
        run.start();
        QCOMPARE(run.tk.width, width);
        QCOMPARE(run.tk.height, 1500.0);
        QVERIFY(!run.onTop());  // the reading went on after the width
        // The stacking request carries pixels at 15 twips each, so it must be built from the final
        // width: 1540 twips are 102.67 pixels and become 103, 1699 become 113.
        QCOMPARE(run.tk.stackingRequests.back().outer.width(), qRound(width / 15));
        // At 1700 the formula gives (1700 - 1650) / 10 - 5 = 0, and below that it turns negative.
        // Columns are therefore not checked for the widths 1540 and 1699.
        if (width >= 1700)  // the columns stand where the resize pass puts them at that width
            QCOMPARE(run.tk.columns[9].width, float((width - 1650) / 10.0 - 5));
    }

    void storedPlaceOffTheScreenIsCorrected_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("left");
        // One negative coordinate sends both to 0. The left of 200 would have been usable alone,
        // yet it is given up with the top.
        QTest::newRow("top -15, left 200")
            << line(key::Top, "-15 ") + line(key::Left, " 200 ") << 0.0 << 0.0;
        QTest::newRow("left -15, top 500")
            << line(key::Left, "-15 ") + line(key::Top, " 500 ") << 0.0 << 0.0;
        QTest::newRow("both positive")
            << line(key::Top, " 500 ") + line(key::Left, " 200 ") << 500.0 << 200.0;
        // Past the fake's 1600x900 screen the 915x48 window comes onto it,
        // into its bottom-right corner.
        QTest::newRow("past the screen comes onto it")
            << line(key::Top, " 90000 ") + line(key::Left, " 90000 ") << 852.0 * 15 << 685.0 * 15;
        // The negative top takes precedence over fitting the window to the screen. Were the
        // fitting alone at work, the left would end at 685 pixels and not at 0.
        QTest::newRow("negative top, past the right edge: the corner")
            << line(key::Top, "-15 ") + line(key::Left, " 90000 ") << 0.0 << 0.0;
        // The left fails to be read, so the reading ends with the top at -15 and the left as
        // created. The correction still runs afterwards, which keeps a broken file from leaving
        // the window off the screen.
        QTest::newRow("negative top, then a failure")
            << line(key::Top, "-15 ") + line(key::Left, " 1E39 ") << 0.0 << 0.0;
    }
    void storedPlaceOffTheScreenIsCorrected() {
        QFETCH(QByteArray, file);
        QFETCH(double, top);
        QFETCH(double, left);
        writeSettings(file);
        Run run(folder());
        // Not 0, so in the row where the left cannot be read, a left of 0 can come from nothing
        // but the correction.
        run.tk.left = 100;
        run.start();
        // For the row past the screen, the top is 900 - 48 = 852 pixels, or 12780 twips, and the
        // left is 1600 - 915 = 685 pixels, or 10275 twips.
        QCOMPARE(run.tk.top, top);
        QCOMPARE(run.tk.left, left);
        const QStringList sets = run.tk.calls.filter(QRegularExpression("^setWindow(Top|Left)$"));
        // The rows expecting a top of 0 are those sent to the corner. There the last two sets have
        // to be the correction's own pair, top first, after whatever the file had set.
        if (top == 0)
            QCOMPARE(sets.mid(sets.size() - 2), (QStringList{"setWindowTop", "setWindowLeft"}));
        // The request passes the corrected place.
        QCOMPARE(run.tk.stackingRequests.back().outer.y(), qRound(top / 15));
        QCOMPARE(run.tk.stackingRequests.back().outer.x(), qRound(left / 15));
    }

    // A window that cannot know its place (Wayland) reports what Qt reports
    // there, the decoration's offset (-450 and -45 twips here), whatever was
    // set: the close writes back the place the start read, 0 for a value the
    // file did not give, and the size as the window has it. Nothing corrects
    // a place nobody can see. A window that knows its place (here 450 from
    // the top, 300 from the left as created) writes its own.
    void thePlaceWrittenAtTheClose_data() {
        QTest::addColumn<QByteArray>("file");  // null for no settings file
        QTest::addColumn<bool>("placeKnown");
        QTest::addColumn<QByteArray>("top");  // the lines written
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("height");
        QTest::addColumn<QByteArray>("width");
        // Tells an applied place from a corrected one: 2 when the file's pair is set as it stands,
        // 4 when the corner is set on top of that, 0 when the file gives no place.
        QTest::addColumn<int>("placeSets");  // setWindowTop and setWindowLeft calls
        const QByteArray stored = line(key::Top, " 1500 ") + line(key::Left, " 3000 ") +
                                  line(key::Height, " 1200 ") + line(key::Width, " 9000 ");
        // The height and width the fake starts with. In pixels of 15 twips they make the 48 by 915
        // window of the screen test above.
        const QByteArray created[] = {" 720 ", " 13725 "};

        QTest::newRow("known, stored")
            << stored << true << QByteArray(" 1500 ") << QByteArray(" 3000 ")
            << QByteArray(" 1200 ") << QByteArray(" 9000 ") << 2;
        QTest::newRow("unknown, stored")
            << stored << false << QByteArray(" 1500 ") << QByteArray(" 3000 ")
            << QByteArray(" 1200 ") << QByteArray(" 9000 ") << 2;
        QTest::newRow("known, no file") << QByteArray() << true << QByteArray(" 450 ")
                                        << QByteArray(" 300 ") << created[0] << created[1] << 0;
        QTest::newRow("unknown, no file") << QByteArray() << false << QByteArray(" 0 ")
                                          << QByteArray(" 0 ") << created[0] << created[1] << 0;
        QTest::newRow("unknown, an empty file")
            << QByteArray("") << false << QByteArray(" 0 ") << QByteArray(" 0 ") << created[0]
            << created[1] << 0;
        QTest::newRow("unknown, only the size stored")
            << line(key::Height, " 1200 ") + line(key::Width, " 9000 ") << false
            << QByteArray(" 0 ") << QByteArray(" 0 ") << QByteArray(" 1200 ")
            << QByteArray(" 9000 ") << 0;
        // The file's -15 and 200 are set first and the corner's two zeros follow, which makes four
        // calls. The close then writes what the window reports, 0 and 0.
        QTest::newRow("known, a negative top goes to the corner")
            << line(key::Top, "-15 ") + line(key::Left, " 200 ") << true << QByteArray(" 0 ")
            << QByteArray(" 0 ") << created[0] << created[1] << 4;
        // The same file with the place unknown: no correction follows, and the close returns the
        // -15 and 200 it read, so the stored place survives the session unchanged.
        QTest::newRow("unknown, a negative top is kept")
            << line(key::Top, "-15 ") + line(key::Left, " 200 ") << false << QByteArray("-15 ")
            << QByteArray(" 200 ") << created[0] << created[1] << 2;
        QTest::newRow("unknown, a place off the screen is kept")
            << line(key::Top, " 90000 ") + line(key::Left, " 90000 ") << false
            << QByteArray(" 90000 ") << QByteArray(" 90000 ") << created[0] << created[1] << 2;
        // The top was taken before the left failed, hence one set and a stored 1500. The left
        // counts as not given and is written as 0, and the width behind it is never applied.
        QTest::newRow("unknown, the reading ended at the left")
            << line(key::Top, " 1500 ") + line(key::Left, " 1E39 ") + line(key::Width, " 9000 ")
            << false << QByteArray(" 1500 ") << QByteArray(" 0 ") << created[0] << created[1] << 1;
        // Both tops are set in turn, which makes two calls, and the later one is remembered. It is
        // written as a whole number, 600.4 as 600.
        QTest::newRow("unknown, the last pair stands")
            << line(key::Top, " 1500 ") + line(key::Top, " 600.4 ") << false << QByteArray(" 600 ")
            << QByteArray(" 0 ") << created[0] << created[1] << 2;
    }
    void thePlaceWrittenAtTheClose() {
        QFETCH(QByteArray, file);
        QFETCH(bool, placeKnown);
        QFETCH(QByteArray, top);
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, height);
        QFETCH(QByteArray, width);
        QFETCH(int, placeSets);
        if (!file.isNull())
            writeSettings(file);
        Run run(folder());
        run.tk.placeKnown = placeKnown;
        // For the unknown place these are the misleading values a close would write if it asked
        // the window. They match none of the expected lines, so such a read would be noticed.
        run.tk.top = placeKnown ? 450 : -450;
        run.tk.left = placeKnown ? 300 : -45;
        run.start();
        run.tk.tick();
        // None of the rows stores a switch, so each run starts at 1 and this click makes it -1.
        // The written line thus shows the state at the close and not the one at the start.
        run.form.cmdFront_Click();  // the switch is written as it stands
        run.tk.close();
        QCOMPARE(run.tk.calls.filter(QRegularExpression("^setWindow(Top|Left)$")).size(),
                 placeSets);
        // Compares the whole file, so the order of the six lines counts too: path, switch, top,
        // left, height, width. The path is empty because none of the rows names a memo file.
        QCOMPARE(settingsBytes(), line(key::File, "") + line(key::Front, "-1 ") +
                                      line(key::Top, top) + line(key::Left, left) +
                                      line(key::Height, height) + line(key::Width, width));
    }

    void failureKeepsWhatWasApplied_data() {
        QTest::addColumn<QByteArray>("third");
        QTest::addColumn<Refusal>("refuse");
        // This row and the next fail at different limits. 1E39 fits in a double but not in a
        // single float, while 1E400 is too large even for a double.
        QTest::newRow("top beyond a single float") << line(key::Top, " 1E39 ") << kNothingRefused;
        QTest::newRow("top infinite") << line(key::Top, " 1E400 ") << kNothingRefused;
        QTest::newRow("the window refuses the top")
            << line(key::Top, " 600 ") << refusal(FakeToolkit::WindowOp::SetWindowTop);
        QTest::newRow("front out of range") << line(key::Front, " 99999 ") << kNothingRefused;
        // A key can lack its value only at the very end of the file. Anything written after it
        // would be taken for the value.
        QTest::newRow("a key without a value at the end") << key::Top + "\r\n" << kNothingRefused;
    }
    void failureKeepsWhatWasApplied() {
        QFETCH(QByteArray, third);
        QFETCH(Refusal, refuse);
        // Recognises the row that ends in a bare key. It gets no further pairs, while the other
        // rows are followed by a left and a second switch that must not take effect.
        const bool lastPair = third.endsWith(key::Top + "\r\n");
        writeSettings(
            line(key::File, "/memo/a.txt") + line(key::Front, "-1 ") + third +
            (lastPair ? QByteArray() : line(key::Left, " 300 ") + line(key::Front, " 1 ")));
        Run run(folder());
        if (refuse)
            run.tk.refuse.insert(*refuse);
        // The created place. The checks below find it untouched in all rows: the top because it is
        // the pair that failed or comes after the failure, the left because its 300 is not
        // reached.
        run.tk.top = 45;
        run.tk.left = 90;
        run.start();
        QCOMPARE(run.S().BackFile, QStringLiteral("/memo/a.txt"));
        QCOMPARE(int(run.S().FrontSW), -1);  // the first "前" stands, the later one is not read
        QVERIFY(!run.onTop());
        QCOMPARE(run.tk.top, 45.0);
        QCOMPARE(run.tk.left, 90.0);
        QCOMPARE(run.tk.stackingRequests.size(), std::size_t(1));  // the closing steps ran
    }

    // The pairs are applied in the file's order until the window refuses a
    // value: what it took before stays, and no pair after the refused one is
    // applied, a memo path or a switch no more than a place or a size. The
    // window was created 45 from the top, 13725 wide.
    void aRefusedValueStopsTheApplying_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Refusal>("refuse");
        QTest::addColumn<QString>("backFile");
        QTest::addColumn<int>("frontSW");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("width");
        QTest::newRow("the top: the later switch and width are not applied")
            << line(key::File, "/m.txt") + line(key::Front, "-1 ") + line(key::Top, " 600 ") +
                   line(key::Front, " 1 ") + line(key::Width, " 9000 ")
            << refusal(FakeToolkit::WindowOp::SetWindowTop) << "/m.txt" << -1 << 45.0 << 13725.0;
        // The path before the refusal stays and the one after it is ignored. The file has no
        // switch, so that stays at its default of 1.
        QTest::newRow("the top: a later memo path is not applied")
            << line(key::File, "/a.txt") + line(key::Top, " 600 ") + line(key::File, "/b.txt")
            << refusal(FakeToolkit::WindowOp::SetWindowTop) << "/a.txt" << 1 << 45.0 << 13725.0;
        // The place set before the refused width is not rolled back: the top stays at 600. The -1
        // that follows is not applied, which leaves the switch at 1.
        QTest::newRow("the width: the place before stays")
            << line(key::Top, " 600 ") + line(key::Width, " 9000 ") + line(key::Front, "-1 ")
            << refusal(FakeToolkit::WindowOp::SetWindowWidth) << "" << 1 << 600.0 << 13725.0;
        QTest::newRow("the height: nothing after it")
            << line(key::Height, " 1500 ") + line(key::File, "/m.txt") + line(key::Top, " 600 ")
            << refusal(FakeToolkit::WindowOp::SetWindowHeight) << "" << 1 << 45.0 << 13725.0;
        // The counterpart to the rows above: with nothing refused, the second path replaces the
        // first and the width arrives, so what the others lack is due to the refusal.
        QTest::newRow("nothing refused: all applied")
            << line(key::File, "/a.txt") + line(key::Top, " 600 ") + line(key::File, "/b.txt") +
                   line(key::Width, " 9000 ")
            << kNothingRefused << "/b.txt" << 1 << 600.0 << 9000.0;
    }
    void aRefusedValueStopsTheApplying() {
        QFETCH(QByteArray, file);
        QFETCH(Refusal, refuse);
        QFETCH(QString, backFile);
        QFETCH(int, frontSW);
        QFETCH(double, top);
        QFETCH(double, width);
        writeSettings(file);
        Run run(folder());
        // Has to be in place before the start, since the window is asked to take the values during
        // it.
        if (refuse)
            run.tk.refuse.insert(*refuse);
        run.tk.top = 45;
        run.start();
        QCOMPARE(run.S().BackFile, backFile);
        QCOMPARE(int(run.S().FrontSW), frontSW);
        QCOMPARE(run.tk.top, top);
        QCOMPARE(run.tk.width, width);
        QCOMPARE(run.tk.stackingRequests.size(), std::size_t(1));  // the closing steps ran
    }

    void theRequestPassesPixels() {
        writeSettings(line(key::Left, " 1207 ") + line(key::Top, " 1200 ") +
                      line(key::Width, " 13725 ") + line(key::Height, " 1132 "));
        Run run(folder());
        run.start();
        const QRect outer = run.tk.stackingRequests.back().outer;
        // 1207 twips are 80.47 pixels and become 80, the same as the top's exact 1200 / 15.
        QCOMPARE(outer.x(), 80);
        QCOMPARE(outer.y(), 80);
        QCOMPARE(outer.width(), 915);
        QCOMPARE(outer.height(), 75);  // 75.47 pixels
    }

    // A length on a half pixel goes to the even pixel: 37.5 twips are 2.5
    // pixels and go to 2, 52.5 go to 4.
    void halfPixelsGoToTheEvenPixel_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QRect>("outer");
        const QByteArray rest =
            line(key::Top, " 1200 ") + line(key::Width, " 13725 ") + line(key::Height, " 1132 ");
        QTest::newRow("left 37.5") << line(key::Left, " 37.5 ") + rest << QRect(2, 80, 915, 75);
        QTest::newRow("left 52.5") << line(key::Left, " 52.5 ") + rest << QRect(4, 80, 915, 75);
        // 7.5 twips are half a pixel, which goes to the even 0. Rounding halves up would give 1
        // for both.
        QTest::newRow("left 7.5, top 7.5")
            << line(key::Left, " 7.5 ") + line(key::Top, " 7.5 ") + line(key::Width, " 13725 ") +
                   line(key::Height, " 1132 ")
            << QRect(0, 0, 915, 75);
        QTest::newRow("width 9007.5")
            << line(key::Left, " 1207 ") + line(key::Top, " 1200 ") + line(key::Width, " 9007.5 ") +
                   line(key::Height, " 1132 ")
            << QRect(80, 80, 600, 75);
        // 9022.5 twips are 601.5 pixels and go up to 602, while 1117.5 are 74.5 and go down to 74.
        // Having both directions in one row rules out plain cutting off as well as rounding halves
        // up.
        QTest::newRow("width 9022.5, height 1117.5")
            << line(key::Left, " 1207 ") + line(key::Top, " 1200 ") + line(key::Width, " 9022.5 ") +
                   line(key::Height, " 1117.5 ")
            << QRect(80, 80, 602, 74);
    }
    void halfPixelsGoToTheEvenPixel() {
        QFETCH(QByteArray, file);
        QFETCH(QRect, outer);
        writeSettings(file);
        Run run(folder());
        run.start();
        QCOMPARE(run.tk.stackingRequests.back().outer, outer);
    }

    void twoClicksBringBackStateAndPicture_data() {
        QTest::addColumn<QByteArray>("front");
        QTest::newRow("on top") << QByteArray(" 1 ");
        QTest::newRow("normal") << QByteArray("-1 ");
    }
    void twoClicksBringBackStateAndPicture() {
        QFETCH(QByteArray, front);
        writeSettings(line(key::Front, front));
        Run run(folder());
        run.start();
        // The three values are taken after the start and before the first click. The checks
        // compare against them, so the test holds for either starting state.
        const int state = run.S().FrontSW;
        const bool picture = run.tk.onTopPicture;
        const bool onTop = run.onTop();
        run.form.cmdFront_Click();
        // A click changes the sign of the switch, 1 to -1 and back. It would have no effect on a
        // 0, which is why the start never leaves one behind.
        QCOMPARE(int(run.S().FrontSW), -state);
        QCOMPARE(run.tk.onTopPicture, !picture);
        QCOMPARE(run.onTop(), !onTop);
        run.form.cmdFront_Click();
        QCOMPARE(int(run.S().FrontSW), state);
        QCOMPARE(run.tk.onTopPicture, picture);
        QCOMPARE(run.onTop(), onTop);
    }

    // ---- shut-down ----

    void theExampleFileByteForByte() {
        // No start here: the state and the window values are set by hand and the handler is called
        // at once, so the expected bytes depend on the writing alone.
        Run run(folder());
        run.S().BackFile = QStringLiteral("C:\\memo\\a.txt");
        run.S().FrontSW = 1;
        run.tk.top = 1200;
        run.tk.left = 960;
        run.tk.height = 720;
        run.tk.width = 13725;
        run.unload();
        QCOMPARE(settingsBytes(), kExampleFile);
        // The settings file is the only entry left, so nothing used while writing it may remain
        // beside it.
        QCOMPARE(folderEntries(), QStringList{"Kestomi.ini"});
    }

    void eachWindowValueIsReadForItsOwnLine() {
        CountingToolkit tk;
        tk.appFolder = folder();
        StripController form(tk);
        form.Form_Unload();
        // The first Height is the check against 720, made before any line is written. The
        // remaining four follow the order of the lines in the file.
        QCOMPARE(tk.reads, (QStringList{"Height", "Top", "Left", "Height", "Width"}));
        // The height line holds 1060, the fourth read, and not the 1015 of the check, so the value
        // is read afresh for its line. The switch is 0 because the form was never started.
        QCOMPARE(settingsBytes(), line(key::File, "") + line(key::Front, " 0 ") +
                                      line(key::Top, " 1030 ") + line(key::Left, " 1045 ") +
                                      line(key::Height, " 1060 ") + line(key::Width, " 1075 "));
    }

    // Where the window cannot know its place, its Top and Left are not read:
    // the place the start read from the file is written back.
    void aWindowThatCannotKnowItsPlaceIsAskedOnlyItsSize() {
        writeSettings(line(key::Top, " 1500 ") + line(key::Left, " 3000 "));
        CountingToolkit tk;
        tk.appFolder = folder();
        // Set before the start, because the start already treats a window differently when its
        // place cannot be known.
        tk.placeKnown = false;
        StripController form(tk);
        tk.start(form);
        QCOMPARE(int(form.state().FrontSW), 1);
        // Forgets the reads made during the start, so the close begins again at number 1: 1015 for
        // the check, then 1030 for the height line and 1045 for the width line.
        tk.reads.clear();
        form.Form_Unload();
        QCOMPARE(tk.reads, (QStringList{"Height", "Height", "Width"}));
        QCOMPARE(settingsBytes(), line(key::File, "") + line(key::Front, " 1 ") +
                                      line(key::Top, " 1500 ") + line(key::Left, " 3000 ") +
                                      line(key::Height, " 1030 ") + line(key::Width, " 1045 "));
    }

    void aFailureWhileWritingLeavesTheOldFile_data() {
        // The numbers follow the order in which a close reads: 1 is the height check, before any
        // writing, 2 is the top, with the path and switch lines already made, and 5 is the width,
        // with everything else done.
        QTest::addColumn<int>("failAtRead");
        QTest::newRow("the height check") << 1;
        QTest::newRow("top") << 2;
        QTest::newRow("width, the last line") << 5;
    }
    void aFailureWhileWritingLeavesTheOldFile() {
        QFETCH(int, failAtRead);
        writeSettings(kExampleFile);
        CountingToolkit tk;
        tk.appFolder = folder();
        tk.failAtRead = failAtRead;
        StripController form(tk);
        form.Form_Unload();  // ends as it was ending: nothing escapes
        // The old content has to survive even when the failure comes at the last line, so the new
        // file may take the place of the old one only once it is complete.
        QCOMPARE(settingsBytes(), kExampleFile);
        QCOMPARE(folderEntries(), QStringList{"Kestomi.ini"});
    }

    void minimizedWritesNothing_data() {
        QTest::addColumn<bool>("earlierFile");
        QTest::addColumn<bool>("placeKnown");
        QTest::newRow("no earlier file") << false << true;
        QTest::newRow("earlier file stays") << true << true;
        QTest::newRow("place unknown, no earlier file") << false << false;
        QTest::newRow("place unknown, earlier file stays") << true << false;
    }
    void minimizedWritesNothing() {
        QFETCH(bool, earlierFile);
        QFETCH(bool, placeKnown);
        if (earlierFile)
            writeSettings(kExampleFile);
        Run run(folder());
        run.tk.placeKnown = placeKnown;
        run.start();
        // The path and the switch are both changed, so a close that did write would leave bytes
        // different from those of the earlier file.
        run.S().BackFile = QStringLiteral("/other/memo.txt");
        run.form.cmdFront_Click();
        run.tk.minimized = true;
        run.tk.close();
        // The text "<no file>" is what settingsBytes() gives when there is no settings file, which
        // keeps that case apart from an empty one.
        QCOMPARE(settingsBytes(), earlierFile ? kExampleFile : QByteArray("<no file>"));
        QCOMPARE(folderEntries(), earlierFile ? QStringList{"Kestomi.ini"} : QStringList{});
    }

    void heightBelow720WritesNothingAndExactly720IsWritten() {
        Run run(folder());
        // Just under the limit, to show that the height is compared as it is. Rounded to a whole
        // number first, 719.9 would become 720 and be written.
        run.tk.height = 719.9;
        run.unload();
        QCOMPARE(folderEntries(), QStringList{});
        run.tk.height = 720;
        // The same form unloads a second time, so an unload that wrote nothing must not keep a
        // later one from writing.
        run.unload();
        QVERIFY(settingsBytes().contains(line(key::Height, " 720 ")));
    }

    // ---- both ways ----

    void pathsComeBackWhole_data() {
        QTest::addColumn<QString>("path");
        // The bytes expected between the key and the end of the line, with the surrounding quotes
        // where the path needs them.
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("empty") << QString() << QByteArray("");
        QTest::newRow("plain") << QStringLiteral("/home/u/memo.txt")
                               << QByteArray("/home/u/memo.txt");
        QTest::newRow("one comma")
            << QStringLiteral("C:\\a,b.txt") << QByteArray("\"C:\\a,b.txt\"");
        QTest::newRow("commas and blanks")
            << QStringLiteral("/m/a, b ,c.txt") << QByteArray("\"/m/a, b ,c.txt\"");
        // Blanks at either end call for quotes just as a comma does, because the quotes mark them
        // as part of the path when it is read back.
        QTest::newRow("leading blank")
            << QStringLiteral(" memo.txt") << QByteArray("\" memo.txt\"");
        QTest::newRow("trailing blank")
            << QStringLiteral("memo.txt ") << QByteArray("\"memo.txt \"");
        // A quote inside the path, with no comma and no blank at the ends, needs no quoting. The
        // path is written as it stands.
        QTest::newRow("inner quote")
            << QStringLiteral("/m/\"x\".txt") << QByteArray("/m/\"x\".txt");
        // The second byte of 表 in code page 932 is 5C, the same as an ASCII backslash. Reading and
        // writing have to go by whole characters here and not by single bytes.
        QTest::newRow("Japanese with a comma") << QStringLiteral("/メモ,表.txt")
                                               << "\"/" + QByteArray::fromHex("83 81 83 82") + "," +
                                                      QByteArray::fromHex("95 5C") + ".txt\"";
        // Longer than PATH_MAX: a memo file deep in folders.
        QTest::newRow("5000 bytes") << u'/' + QString(4999, u'm') << '/' + QByteArray(4999, 'm');
        // The slash and 2500 characters of two bytes each make 5001 bytes for a path of 2501
        // characters, so a limit counted in either unit would show.
        QTest::newRow("5000 bytes of double-byte characters")
            << u'/' + QString(2500, u'表') << '/' + QByteArray::fromHex("95 5C").repeated(2500);
    }
    void pathsComeBackWhole() {
        QFETCH(QString, path);
        QFETCH(QByteArray, written);
        {
            Run run(folder());
            run.S().BackFile = path;
            // -1 is not the default of the switch, so after the second start it can come from
            // nowhere but the file. A path split at its comma would put this pair and the top out
            // of step.
            run.S().FrontSW = -1;
            run.tk.top = 1200;
            run.unload();
            QVERIFY(settingsBytes().startsWith(line(key::File, written) + line(key::Front, "-1 ") +
                                               line(key::Top, " 1200 ")));
        }
        // A new form and toolkit on the same folder: the file is all that passes from the first
        // run to this one.
        Run again(folder());
        again.start();
        QCOMPARE(again.S().BackFile, path);
        QVERIFY(!again.onTop());  // the pairs after the path stayed in step
        QCOMPARE(again.tk.top, 1200.0);
    }

    void aPathTheFieldsCannotCarryIsWrittenEmpty_data() {
        QTest::addColumn<QString>("path");
        // The comma asks for surrounding quotes, but the quote inside would then end the field
        // early. Neither form can hold this path.
        QTest::newRow("comma and quote") << QStringLiteral("/m/a,\"b\".txt");
        // Written as it is, the leading quote would be read back as the opening of a quoted field.
        QTest::newRow("leading quote") << QStringLiteral("\"memo.txt");
    }
    void aPathTheFieldsCannotCarryIsWrittenEmpty() {
        QFETCH(QString, path);
        Run run(folder());
        run.S().BackFile = path;
        run.S().FrontSW = -1;
        run.unload();
        // Just the path is given up. The switch after it is still written, and the second start
        // must still read it as -1.
        QVERIFY(settingsBytes().startsWith(line(key::File, "") + line(key::Front, "-1 ")));
        Run again(folder());
        again.start();
        QVERIFY(again.S().BackFile.isEmpty());
        QVERIFY(!again.onTop());
    }

    // The memo path is written as Windows writes it: a character that code
    // page 932 does not hold as its best fit, or as "?". Such a path comes back
    // as another one, where the next start finds no memo file and loads
    // nothing; the memo file itself stays as it was.
    void aPathIsWrittenAsWindowsWritesIt_data() {
        QTest::addColumn<QString>("folderName");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("held exactly: メモ")
            << QStringLiteral("メモ") << QByteArray::fromHex("83 81 83 82")
            << QStringLiteral("メモ");
        QTest::newRow("best fit: café")
            << QStringLiteral("café") << QByteArray("cafe") << QStringLiteral("cafe");
        // A best fit can be longer than the character it replaces: each guillemet becomes a
        // double-byte sign, and the path comes back with those signs in place of the guillemets.
        QTest::newRow("best fit of two bytes: «x»")
            << QStringLiteral("«x»") << QByteArray::fromHex("81 E1 78 81 E2")
            << QStringLiteral("≪x≫");
        // One question mark for each character: the emoji takes two UTF-16 units in a QString but
        // still gives a single "?".
        QTest::newRow("no form: emoji, em dash")
            << QStringLiteral("a\U0001F600\u2014b") << QByteArray("a??b") << QStringLiteral("a??b");
    }
    void aPathIsWrittenAsWindowsWritesIt() {
        QFETCH(QString, folderName);
        QFETCH(QByteArray, written);
        QFETCH(QString, readBack);
        // The memo file is really created under the folder's true name, so whether the second run
        // finds it depends only on how the name came back.
        QVERIFY(QDir(folder()).mkdir(folderName));
        const QString memo = folder() + '/' + folderName + QStringLiteral("/memo.txt");
        const QByteArray memoBytes = "kept" + QByteArray("\r\n").repeated(50);
        {
            QFile file(memo);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(memoBytes), memoBytes.size());
        }
        {
            Run run(folder());
            run.S().BackFile = memo;
            run.S().FrontSW = -1;
            run.unload();
        }
        // The temporary folder's own path goes through the same codec, so the expected bytes are
        // right wherever that folder lies.
        const QByteArray folderBytes = cp932Codec().encode(folder());
        QVERIFY(settingsBytes().startsWith(
            line(key::File, folderBytes + '/' + written + "/memo.txt") + line(key::Front, "-1 ")));

        Run again(folder());
        again.start();
        again.tk.tick();
        QCOMPARE(again.S().BackFile, folder() + '/' + readBack + QStringLiteral("/memo.txt"));
        // True for the row whose name code page 932 holds exactly. In the others the path leads to
        // a folder that does not exist, and the first column has to stay empty without an error.
        const bool found = readBack == folderName;
        QCOMPARE(again.tk.columns[0].text, found ? QStringLiteral("kept") : QString());
        QFile file(memo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Read again at the very end, after a save and a start with a path that may be wrong, to
        // show that neither touched the memo file.
        QCOMPARE(file.readAll(), memoBytes);
    }

    void saveThenReadIsByteStable_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("front");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("width");
        QTest::newRow("the example")
            << QStringLiteral("C:\\memo\\a.txt") << 1 << 1200.0 << 960.0 << 720.0 << 13725.0;
        // 30000 twips are 2000 pixels, wider than the fake's 1600 pixel screen, and the height is
        // the largest allowed. The place and the size must come back unchanged all the same.
        QTest::newRow("normal, tall, Japanese path")
            << QStringLiteral("/home/u/メモ帳/表.txt") << -1 << 0.0 << 15.0 << 5000.0 << 30000.0;
        QTest::newRow("empty path") << QString() << 1 << 4500.0 << 9000.0 << 2400.0 << 6000.0;
        QTest::newRow("comma path")
            << QStringLiteral("/m/a,b.txt") << -1 << 300.0 << 300.0 << 900.0 << 13725.0;
    }
    void saveThenReadIsByteStable() {
        QFETCH(QString, path);
        QFETCH(int, front);
        QFETCH(double, top);
        QFETCH(double, left);
        QFETCH(double, height);
        QFETCH(double, width);
        {
            Run run(folder());
            run.S().BackFile = path;
            run.S().FrontSW = Int16::from(front);
            run.tk.top = top;
            run.tk.left = left;
            run.tk.height = height;
            run.tk.width = width;
            run.unload();
        }
        // Written without a start, so it is the reference for the restarts, each of which reads
        // the file and writes it again.
        const QByteArray first = settingsBytes();
        // Several rounds, because a small shift in rounding or quoting could add up from one
        // session to the next. Each round is compared with the first file and not with the one
        // before.
        for (int restart = 0; restart < 3; ++restart) {
            Run run(folder());
            run.start();
            run.tk.tick();
            QCOMPARE(run.S().BackFile, path);
            QCOMPARE(int(run.S().FrontSW), front);
            run.tk.close();
            QCOMPARE(settingsBytes(), first);
        }
    }

    // ---- where the file lives ----

    void aSystemFolderSendsTheFileToTheUsersConfigFolder_data() {
        QTest::addColumn<bool>("exists");
        QTest::newRow("read-only folder") << true;
        QTest::newRow("missing folder") << false;
    }
    void aSystemFolderSendsTheFileToTheUsersConfigFolder() {
        QFETCH(bool, exists);
        const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        // Stands before the removal on purpose: if test mode were not in force, the test ends here
        // and nothing is deleted.
        QVERIFY(config.contains(QStringLiteral("qttest")));  // never the user's real settings
        // Clears what an earlier run may have left, so a settings file found there later was
        // written by this one.
        QDir(config).removeRecursively();
        const QString system = dir_->filePath(QStringLiteral("system"));
        if (exists) {
            QVERIFY(QDir().mkdir(system));
            // The folder can still be read and entered, but no file can be created in it, much as
            // for an ordinary user in a system folder.
            QVERIFY(QFile::setPermissions(system, QFile::ReadOwner | QFile::ExeOwner));
        }
        // A named local, so that it lasts to the end of the test and covers both runs. Where it is
        // not usable, the read-only row is skipped. The row with the missing folder does not need
        // it.
        const FilePermissionOverrideOff asAnyUser;
        if (exists && !asAnyUser.usable())
            QSKIP("the superuser writes into any folder");
        {
            Run run(system);
            run.S().FrontSW = -1;
            run.unload();
        }
        QFile file(config + QStringLiteral("/Kestomi.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith(line(key::File, "") + line(key::Front, "-1 ")));
        file.close();
        QVERIFY(!QFileInfo::exists(system + QStringLiteral("/Kestomi.ini")));
        // Starts from the same unwritable folder and has to look in the config folder by itself.
        // Without a file the window would be on top, so normal stacking proves that the -1 was
        // found.
        Run again(system);
        again.start();
        QVERIFY(!again.onTop());
        QDir(config).removeRecursively();
    }

    void aWritableFolderKeepsTheFileBesideTheExecutable() {
        const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        // Removed beforehand so that the last check means something: if the folder exists
        // afterwards, this run created it.
        QDir(config).removeRecursively();
        Run run(folder());
        run.unload();
        QCOMPARE(folderEntries(), QStringList{"Kestomi.ini"});
        QVERIFY(!QFileInfo::exists(config));
    }
};

// The window is a fake, so a QCoreApplication without any GUI is enough and the tests need no
// display. The moc file below must be included because the Q_OBJECT class is declared in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TestSettingsFile)

#include "test_settings_file.moc"
