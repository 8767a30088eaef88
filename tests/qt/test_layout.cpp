// SPDX-License-Identifier: MIT
#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>
#include <QToolTip>
#include <QWindow>
#include <QtTest>
#include <array>
#include <functional>
#include <limits>

#include "core/runtime_error.h"
#include "core/twips.h"
#include "qt/column/column_font.h"
#include "qt/pictures.h"
#include "qt/qt_toolkit.h"
#include "support/resize_pass_only.h"
#include "support/started_strip.h"
#include "window/resize_pass.h"

namespace {

using Rects = std::array<QRect, kColumnCount>;

const QRect kLoadRect(0, 0, 25, 22), kSaveRect(24, 0, 25, 22), kFrontRect(48, 0, 25, 22),
    kNoteNoRect(72, 0, 31, 22);

// Columns as created: Left 1560 + 1200 i, Width 1215, Height 4410 twips.
Rects columnsAsCreated() {
    Rects r;
    for (int i = 0; i < kColumnCount; ++i) r[i] = QRect(104 + 80 * i, 0, 81, 294);
    return r;
}

// The picture a button shows, as an image at the picture's own size.
QImage shownPicture(QAbstractButton* button) {
    return button->icon().pixmap(button->iconSize()).toImage();
}
QImage asShown(const ButtonFace& face) {
    return face.icon.pixmap(face.size).toImage();
}

// The strip as created; a test that needs it shown starts it. The layout is
// looked at before the start-up timer ticks.
struct Strip : StripUnderTest {
    void start() { StripUnderTest::start(StartupTimer::Pending); }
    Rects columns() const {
        Rects r;
        for (int i = 0; i < kColumnCount; ++i) r[i] = w.column(i)->geometry();
        return r;
    }
    void buttonsStayPut() const {
        QCOMPARE(w.button(window::Button::Load)->geometry(), kLoadRect);
        QCOMPARE(w.button(window::Button::Save)->geometry(), kSaveRect);
        QCOMPARE(w.button(window::Button::OnTop)->geometry(), kFrontRect);
        QCOMPARE(w.button(window::Button::Note)->geometry(), kNoteNoRect);
    }
};

// Counts the resize passes and runs them on the real toolkit; a hook runs in
// place of Form_Load, while the window is still hidden.
class CountingEvents final : public ResizePassOnly {
public:
    using ResizePassOnly::ResizePassOnly;
    std::function<void()> onLoad;

    void Form_Load() override {
        if (onLoad)
            onLoad();
    }
};

QRgb pixelOf(QWidget* w, QPoint at) {
    return w->grab().toImage().pixel(at);
}

}  // namespace

Q_DECLARE_METATYPE(Rects)

// The strip window's layout offscreen, on the real widgets: geometry in
// pixels at 15 twips to the pixel, tooltips, tab order, font and colours.
// The offscreen platform frames a window with 2 pixels on every side: the
// toolkit's Height and Width are the frame's, the columns' places the
// client area's.
class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void createdAsLaidOut() {
        Strip s;
        QCOMPARE(s.w.size(), QSize(907, 22));
        QCOMPARE(s.w.windowTitle(), QStringLiteral("ノルベア（簡易版）"));
        for (int side : {16, 32})
            QCOMPARE(s.w.windowIcon().pixmap(side).toImage(), windowIcon().pixmap(side).toImage());
        s.buttonsStayPut();
        QCOMPARE(s.columns(), columnsAsCreated());
        QCOMPARE(s.w.button(window::Button::MemoGroup)->geometry(), QRect(200, 48, 31, 22));
        // Each button shows its first picture.
        const auto shows = [&](window::Button b, const ButtonFace& face) {
            return shownPicture(s.w.button(b)) == asShown(face);
        };
        QVERIFY(shows(window::Button::Load, loadButtonFace()));
        QVERIFY(shows(window::Button::Save, saveButtonFace()));
        QVERIFY(shows(window::Button::OnTop, onTopButtonFace(true)));
        QVERIFY(shows(window::Button::Note, noteButtonFace(0)));
        QVERIFY(shows(window::Button::MemoGroup, memoGroupButtonFace(0)));
    }

    // The first pass, when the window is shown, raises the 22 pixels of
    // client area to 720 twips and spreads the columns over 13605 twips.
    void firstShowingLaysOut() {
        Strip s;
        s.start();
        QCOMPARE(s.w.windowHandle()->frameMargins(), QMargins(2, 2, 2, 2));
        QCOMPARE(s.w.frameGeometry().size(), QSize(911, 48));
        QCOMPARE(s.w.size(), QSize(907, 44));
        QCOMPARE(s.tk.windowHeight(), 720.0);
        QCOMPARE(s.tk.windowWidth(), 13665.0);
        s.buttonsStayPut();
        // Left 1560 + 1201.5 i, Width 1196.5 twips, on the nearest pixels, a
        // half to the even one (column 5's left, 504.5 pixels, to 504).
        const std::array<int, kColumnCount> x = {104, 184, 264, 344, 424, 504, 585, 665, 745, 825};
        const std::array<int, kColumnCount> right = {184, 264, 344, 424, 504,
                                                     584, 664, 744, 825, 905};
        for (int i = 0; i < kColumnCount; ++i)
            QCOMPARE(s.w.column(i)->geometry(), QRect(x[i], 0, right[i] - x[i], 294));
    }

    void widthSpreadsTheColumns_data() {
        QTest::addColumn<double>("W");
        QTest::addColumn<Rects>("expected");
        // Lefts 1560, 2767.5, 3975 ...; 1202.5 wide: edges on the nearest
        // pixel, a half to the even one (184.5 to 184, 506.5 to 506).
        const std::array<int, kColumnCount> x13725 = {104, 184, 265, 346, 426,
                                                      506, 587, 668, 748, 828};
        const std::array<int, kColumnCount> r13725 = {184, 265, 345, 426, 506,
                                                      587, 667, 748, 828, 909};
        Rects wide;
        for (int i = 0; i < kColumnCount; ++i)
            wide[i] = QRect(x13725[i], 0, r13725[i] - x13725[i], 294);
        QTest::newRow("13725") << 13725.0 << wide;
        // Lefts 1560 + 435 i (29 pixels), 430 wide: neighbours touch.
        Rects narrow;
        for (int i = 0; i < kColumnCount; ++i) narrow[i] = QRect(104 + 29 * i, 0, 29, 294);
        QTest::newRow("6000") << 6000.0 << narrow;
        // 1710: one twip wide, each 6 twips on from the last.
        Rects thin;
        const std::array<int, kColumnCount> x1710 = {104, 104, 105, 105, 106,
                                                     106, 106, 107, 107, 108};
        for (int i = 0; i < kColumnCount; ++i) thin[i] = QRect(x1710[i], 0, 0, 294);
        QTest::newRow("1710") << 1710.0 << thin;
    }
    void widthSpreadsTheColumns() {
        QFETCH(double, W);
        QFETCH(Rects, expected);
        Strip s;
        s.start();
        s.tk.setWindowWidth(W);
        QCOMPARE(s.tk.windowWidth(), W);
        QCOMPARE(s.columns(), expected);
        QCOMPARE(s.w.column(9)->geometry().right() + 1, qRound((W - 95) / 15));
        s.buttonsStayPut();
        QCOMPARE(s.tk.windowHeight(), 720.0);
    }

    // 113 pixels is 1695 twips: the first width is refused and no column moves.
    void belowSeventeenHundredNoColumnMoves() {
        Strip s;
        s.start();
        s.tk.setWindowWidth(6000);
        const Rects before = s.columns();
        s.tk.setWindowWidth(1695);
        QCOMPARE(s.w.frameGeometry().width(), 113);
        QCOMPARE(s.columns(), before);
    }

    // The height reads back as the pass set it while the window keeps the
    // pixel that gave: 5000 twips stand on 333 pixels and read as 5000.
    void heightIsBounded_data() {
        QTest::addColumn<double>("asked");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<double>("reads");
        QTest::newRow("0") << 0.0 << 48 << 720.0;
        QTest::newRow("300") << 300.0 << 48 << 720.0;
        QTest::newRow("720") << 720.0 << 48 << 720.0;
        QTest::newRow("735") << 735.0 << 49 << 735.0;
        QTest::newRow("4995") << 4995.0 << 333 << 4995.0;
        QTest::newRow("5000") << 5000.0 << 333 << 5000.0;
        QTest::newRow("9000") << 9000.0 << 333 << 5000.0;
    }
    void heightIsBounded() {
        QFETCH(double, asked);
        QFETCH(int, pixels);
        QFETCH(double, reads);
        Strip s;
        s.start();
        const Rects before = s.columns();
        s.tk.setWindowHeight(asked);
        QCOMPARE(s.w.frameGeometry().height(), pixels);
        QCOMPARE(s.tk.windowHeight(), reads);
        // A higher window shows more of the columns; it never moves them.
        QCOMPARE(s.columns(), before);
        s.buttonsStayPut();
        QTest::qWait(20);  // no further pass is queued
        QCOMPARE(s.w.frameGeometry().height(), pixels);
    }

    // A place or size set in twips reads back as set while the window keeps
    // the pixel it gave (the close writes what was read); moved by a pixel,
    // the window reads as its pixels.
    void twipsReadBackAsSet_data() {
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("left");
        QTest::newRow("7, 3000") << 7.0 << 3000.0;
        QTest::newRow("0, 0") << 0.0 << 0.0;
        QTest::newRow("22, 8") << 22.0 << 8.0;
    }
    void twipsReadBackAsSet() {
        QFETCH(double, top);
        QFETCH(double, left);
        Strip s;
        s.start();
        s.tk.setWindowTop(top);
        s.tk.setWindowLeft(left);
        s.tk.setWindowWidth(9007);
        QCOMPARE(s.tk.windowTop(), top);
        QCOMPARE(s.tk.windowLeft(), left);
        QCOMPARE(s.tk.windowWidth(), 9007.0);
        s.w.move(s.w.pos() + QPoint(1, 1));
        QTRY_COMPARE(s.tk.windowTop(), (qRound(top / 15) + 1) * 15.0);
        QCOMPARE(s.tk.windowLeft(), (qRound(left / 15) + 1) * 15.0);
    }

    // A size set while the window is still hidden gets no resize event from
    // Qt; the toolkit runs the pass itself, once, before the setter returns.
    void hiddenWindowsSizeRunsThePassInTheSetter() {
        QtToolkit tk;
        CountingEvents events(tk);
        int passesInSetter = -1;
        double heightInSetter = -1;
        QRect column9;
        events.onLoad = [&] {
            QVERIFY(!tk.window().isVisible());
            tk.setWindowWidth(6000);
            passesInSetter = events.passes;
            heightInSetter = tk.windowHeight();
            column9 = tk.window().column(9)->geometry();
        };
        tk.start(events);
        // The width's pass, and the one inside it for the height it corrects.
        QCOMPARE(passesInSetter, 2);
        QCOMPARE(heightInSetter, 720.0);
        QCOMPARE(column9, QRect(104 + 29 * 9, 0, 29, 294));
    }

    // On a shown window Qt's own resize event runs the pass: once for the
    // set, and once for the height it corrects, from inside the first.
    void shownWindowsSizeRunsThePassOnceAndSettles() {
        QtToolkit tk;
        CountingEvents events(tk);
        tk.start(events);
        QVERIFY(QTest::qWaitForWindowExposed(&tk.window()));
        QCoreApplication::processEvents();
        events.passes = 0;
        tk.setWindowWidth(6000);
        QCOMPARE(events.passes, 1);
        events.passes = 0;
        tk.setWindowHeight(100);
        QCOMPARE(events.passes, 2);
        QCOMPARE(tk.window().frameGeometry().height(), 48);
        QTest::qWait(20);
        QCOMPARE(events.passes, 2);
    }

    void tooltipsAreExact_data() {
        QTest::addColumn<window::Button>("button");
        QTest::addColumn<QString>("tip");
        QTest::newRow("cmdLoad") << window::Button::Load
                                 << QStringLiteral("ノルベアで作成したファイルを読みこみます。");
        QTest::newRow("cmdSave") << window::Button::Save
                                 << QStringLiteral("ノルベアで作成したファイルを登録します。");
        QTest::newRow("cmdFront") << window::Button::OnTop
                                  << QStringLiteral("ノルベアを常に前面に表示する事が出来ます。");
        QTest::newRow("cmdNoteNo")
            << window::Button::Note << QStringLiteral("ⅠからⅤ頁迄、頁を切りかえる事ができます。");
        QTest::newRow("cmdMemoNo") << window::Button::MemoGroup
                                   << QStringLiteral("ＡからＥ頁迄、頁を切りかえる事ができます。");
    }
    void tooltipsAreExact() {
        QFETCH(window::Button, button);
        QFETCH(QString, tip);
        Strip s;
        s.start();
        QAbstractButton* b = s.w.button(button);
        QCOMPARE(b->toolTip(), tip);
        QVERIFY(b->text().isEmpty());
        if (!b->isVisible())
            return;  // a hidden button has nowhere to show its tip
        // The pointer resting on the button shows the tip.
        const QPoint centre = b->rect().center();
        QHelpEvent help(QEvent::ToolTip, centre, b->mapToGlobal(centre));
        QApplication::sendEvent(b, &help);
        QTRY_COMPARE(QToolTip::text(), tip);
        QToolTip::hideText();
    }

    void buttonsShowTheirPicturesWhole() {
        Strip s;
        s.start();
        // The 24 x 24 yellow 前 on a button 22 pixels high: all of its yellow
        // is on the button, none cut away by the button's edge.
        const QImage face = s.w.button(window::Button::OnTop)->grab().toImage();
        const QImage mae = onTopPicture(true).toImage();
        const auto yellow = [](const QImage& image) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == qRgb(255, 255, 0);
            return n;
        };
        QVERIFY(yellow(mae) > 100);
        QCOMPARE(yellow(face), yellow(mae));
        // The picture's light-grey ground is left out: the middle of the
        // button, ground in the picture, shows the button's own face.
        QVERIFY(face.pixel(face.rect().center()) != qRgb(192, 192, 192));
    }

    void tabWalksTheOrderAndBack() {
        Strip s;
        s.start();
        QCOMPARE(QApplication::focusWidget(), s.w.column(0));
        s.tk.setColumnText(3, QStringLiteral("abc"));
        QList<QWidget*> order;
        for (int i = 1; i < kColumnCount; ++i) order << s.w.column(i);
        order << s.w.button(window::Button::OnTop) << s.w.button(window::Button::Save)
              << s.w.button(window::Button::Load) << s.w.button(window::Button::Note)
              << s.w.column(0);
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // Backwards, Shift+Tab from column 0 reaches cmdNoteNo, then cmdLoad.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), s.w.button(window::Button::Note));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), s.w.button(window::Button::Load));
        // Tab is no text in a column.
        QCOMPARE(s.tk.columnText(3), QStringLiteral("abc"));
        QVERIFY(!s.w.column(3)->toPlainText().contains(QLatin1Char('\t')));
    }

    void hiddenButtonStaysHiddenAndUnreachable() {
        Strip s;
        s.start();
        QTest::mouseClick(s.w.button(window::Button::Note), Qt::LeftButton);
        QTest::mouseClick(s.w.button(window::Button::OnTop), Qt::LeftButton);
        s.tk.focusColumn(0);
        QAbstractButton* hidden = s.w.button(window::Button::MemoGroup);
        QVERIFY(hidden->isHidden() && !hidden->isVisible());
        QCOMPARE(hidden->focusPolicy(), Qt::NoFocus);
        // A full round of Tab visits 14 controls, none of them hidden.
        for (int i = 0; i < 2 * 14; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != hidden);
            QVERIFY(QApplication::focusWidget()->isVisible());
        }
        QCOMPARE(QApplication::focusWidget(), s.w.column(0));
        // The clicks showed the pictures of note II and of the usual stacking.
        QCOMPARE(shownPicture(s.w.button(window::Button::Note)), asShown(noteButtonFace(1)));
        QCOMPARE(shownPicture(s.w.button(window::Button::OnTop)), asShown(onTopButtonFace(false)));
    }

    // Each index shows its own picture; one the button has none for is refused
    // and the picture stays.
    void selectorButtonsShowThePictureOfTheIndex() {
        Strip s;
        for (int i = 0; i < 5; ++i) {
            s.tk.showNotePicture(i);
            s.tk.showMemoGroupPicture(i);
            QCOMPARE(shownPicture(s.w.button(window::Button::Note)), asShown(noteButtonFace(i)));
            QCOMPARE(shownPicture(s.w.button(window::Button::MemoGroup)),
                     asShown(memoGroupButtonFace(i)));
        }
        QVERIFY_THROWS_EXCEPTION(RuntimeError, s.tk.showNotePicture(5));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, s.tk.showMemoGroupPicture(-1));
        QCOMPARE(shownPicture(s.w.button(window::Button::Note)), asShown(noteButtonFace(4)));
    }

    // The face that draws the columns' Japanese and Latin text: one of the
    // listed fixed-pitch faces, Latin at one advance, kana and kanji at twice it.
    void columnFontIsFixedPitchJapanese() {
        Strip s;
        ColumnBox* box = s.w.column(5);
        const QFont font = box->font();
        QCOMPARE(font.pointSize(), 9);
        QCOMPARE(font.weight(), QFont::Normal);
        QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());

        const QRawFont japanese = QRawFont::fromFont(font, QFontDatabase::Japanese);
        const QString face = japanese.familyName();
        const QStringList listed = columnFontFamilies();
        if (!japanese.supportsCharacter(U'漢')) {
            QSKIP(qPrintable(QStringLiteral("no Japanese face installed; the columns fall back "
                                            "to \"%1\"")
                                 .arg(QFontInfo(font).family())));
        }
        qInfo("column font: %s (QFontInfo says fixed pitch: %s)", qPrintable(face),
              QFontInfo(font).fixedPitch() ? "yes" : "no");
        QVERIFY2(listed.contains(face, Qt::CaseInsensitive), qPrintable(face));
        QCOMPARE(QRawFont::fromFont(font, QFontDatabase::Latin).familyName(), face);
        for (char32_t ch : {U'漢', U'字', U'前', U'あ', U'ア', U'ー', U'Ⅳ'})
            QVERIFY2(japanese.supportsCharacter(ch), qPrintable(QString::number(ch, 16)));

        const QFontMetrics fm(font);
        const int half = fm.horizontalAdvance(QLatin1Char('M'));
        QVERIFY(half > 0);
        for (char c = 0x21; c < 0x7f; ++c)
            QVERIFY2(fm.horizontalAdvance(QLatin1Char(c)) == half, &c);
        for (QChar ch : QStringLiteral("漢字前あアー"))
            QCOMPARE(fm.horizontalAdvance(ch), 2 * half);
    }

    void coloursAreTheStripsAndTheSystems() {
        Strip s;
        s.start();
        // Below the buttons the window's own ground shows.
        QCOMPARE(pixelOf(&s.w, QPoint(10, 35)), qRgb(192, 192, 192));
        QCOMPARE(pixelOf(&s.w, QPoint(103, 10)), qRgb(192, 192, 192));
        // The columns' ground is the system's colour for text areas.
        const QColor base = QApplication::palette().color(QPalette::Base);
        ColumnBox* box = s.w.column(2);
        QCOMPARE(box->palette().color(QPalette::Base), base);
        QCOMPARE(pixelOf(box->viewport(), box->viewport()->rect().center()), base.rgb());
    }

    // A minimized window reports a height below 720 and refuses to be moved
    // or sized before anything reaches Qt, which would restore it.
    void minimizedWindowRefusesAndStaysMinimized() {
        Strip s;
        s.start();
        s.tk.setWindowWidth(6000);
        const QRect outer = s.w.outerGeometry();
        const Rects before = s.columns();
        s.w.showMinimized();
        QTRY_VERIFY(s.w.isMinimized());
        QVERIFY(s.tk.windowHeight() < kMinWindowHeight);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, s.tk.setWindowHeight(720));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, s.tk.setWindowWidth(13725));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, s.tk.setWindowLeft(0));
        QVERIFY(s.w.isMinimized());
        QCOMPARE(s.w.outerGeometry(), outer);
        s.form.Form_Resize();
        QCOMPARE(s.columns(), before);

        // Restoring lays the columns out again.
        s.tk.setColumnLeft(4, 0);
        s.tk.setColumnWidth(4, 15000);
        s.w.showNormal();
        QTRY_VERIFY(!s.w.isMinimized());
        QCOMPARE(s.columns(), before);
    }

    void negativeColumnWidthIsRefused_data() {
        QTest::addColumn<float>("width");
        QTest::newRow("-0.5") << -0.5f;
        QTest::newRow("-5") << -5.0f;
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN();
    }
    void negativeColumnWidthIsRefused() {
        QFETCH(float, width);
        Strip s;
        const QRect before = s.w.column(2)->geometry();
        try {
            s.tk.setColumnWidth(2, width);
            QFAIL("the width was taken");
        } catch (const RuntimeError& e) {
            QVERIFY(!dynamic_cast<const PastEndOfFile*>(&e));
        }
        QCOMPARE(s.w.column(2)->geometry(), before);
        s.tk.setColumnWidth(2, 0);  // no width is a width
        QCOMPARE(s.w.column(2)->width(), 0);
    }
};

QTEST_MAIN(TestLayout)
#include "test_layout.moc"
