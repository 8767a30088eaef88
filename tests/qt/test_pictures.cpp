// SPDX-License-Identifier: MIT
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QtTest>
#include <functional>

#include "core/runtime_error.h"
#include "qt/pictures.h"

namespace {

// Reads the button pictures and the window icon back as QImage and checks them pixel by pixel:
// size, colours, shape, refusal of a bad index, sharpness at each listed screen scale, and reuse
// of what was built. The helpers below do the fetching and the pixel reading, and the tests add
// the rules. Several tests run once for each row of their _data function, where a picture travels
// as a function to call or as a row and index, and is fetched only in the test body. The folder
// tests share one table, whose order is itself relied on.
const QRgb kGround = qRgb(192, 192, 192);
const QRgb kMidGrey = qRgb(128, 128, 128);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kPaleYellow = qRgb(255, 255, 128);
const QRgb kMagenta = qRgb(255, 0, 255);
const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kOlive = qRgb(128, 128, 0);

using PictureSource = std::function<QImage()>;

// The two rows of folder pictures: the memo groups' and the notes'.
enum class Row { MemoGroup, Note };

// An error thrown for a bad index passes straight through, which missingElementIsRefused needs; a
// check of the index here would hide what the picture functions do.
QImage folderImage(Row row, int index) {
    return (row == Row::Note ? notePicture(index) : memoGroupPicture(index)).toImage();
}

QImage onTopImage(bool onTop) {
    return onTopPicture(onTop).toImage();
}

QImage iconImage(int side) {
    return windowIcon().pixmap(QSize(side, side)).toImage();
}

// Gives the whole ARGB value. The colours above come from qRgb, which sets alpha to 255, so a
// transparent pixel equals none of them. The place must lie inside the image.
QRgb at(const QImage& image, int x, int y) {
    return image.pixel(x, y);
}

bool opaqueAt(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y)) == 255;
}

// Only opaque pixels count. A cleared pixel of the icon may still carry the RGB value 0 and would
// otherwise pass for black.
int count(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (opaqueAt(image, x, y) && (at(image, x, y) & 0xffffff) == (colour & 0xffffff))
                ++n;
    return n;
}

// The pixels that are not the light-grey ground.
QList<QPoint> drawn(const QImage& image) {
    // A transparent pixel also differs from the ground and would be listed, so this suits the
    // pictures that stand on the grey ground, not the icon.
    QList<QPoint> points;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (at(image, x, y) != kGround)
                points.append(QPoint(x, y));
    return points;
}

struct FolderCase {
    const char* name;
    Row row;
    int index;
    // The x of the tab's leftmost pixel, counted from the picture's left edge.
    int tabLeft;
};

// The order matters: the five memo groups come first, then the five notes, so that entries k and k
// + 5 have the same place and the same tabLeft. foldersShareTheFolderAndDifferInTheSign pairs them
// that way, for example C at 2 with III at 7.
const FolderCase kFolders[] = {
    {"A", Row::MemoGroup, 0, 3},  {"B", Row::MemoGroup, 1, 6},  {"C", Row::MemoGroup, 2, 10},
    {"D", Row::MemoGroup, 3, 14}, {"E", Row::MemoGroup, 4, 17}, {"I", Row::Note, 0, 3},
    {"II", Row::Note, 1, 6},      {"III", Row::Note, 2, 10},    {"IV", Row::Note, 3, 14},
    {"V", Row::Note, 4, 17},
};

}  // namespace

// QVariant holds the cells of a test table, so the function type must be known to the meta-type
// system before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(PictureSource)

class TestPictures : public QObject {
    Q_OBJECT

    static void addFolderRows() {
        // The row travels as an int and is cast back with Row(row) in the tests. QFETCH looks
        // columns up by name, so these strings must match the variable names there; a test may
        // leave a column unfetched, as folderColours does with tabLeft.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("tabLeft");
        for (const FolderCase& f : kFolders)
            QTest::newRow(f.name) << int(f.row) << f.index << f.tabLeft;
    }

private slots:
    void sizeAndGround_data() {
        QTest::addColumn<PictureSource>("source");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("onGround");
        // The lambda copies f, so the stored function does not depend on the loop variable when it
        // is called later.
        for (const FolderCase& f : kFolders)
            QTest::newRow(f.name) << PictureSource([f] { return folderImage(f.row, f.index); })
                                  << QSize(27, 22) << true;
        QTest::newRow("on top") << PictureSource([] { return onTopImage(true); }) << QSize(24, 24)
                                << true;
        QTest::newRow("usual stacking")
            << PictureSource([] { return onTopImage(false); }) << QSize(24, 24) << true;
        QTest::newRow("open folder")
            << PictureSource([] { return loadButtonPicture().toImage(); }) << QSize(16, 15) << true;
        QTest::newRow("floppy") << PictureSource([] { return saveButtonPicture().toImage(); })
                                << QSize(16, 15) << true;
        QTest::newRow("icon 32") << PictureSource([] { return iconImage(32); }) << QSize(32, 32)
                                 << false;
        QTest::newRow("icon 16") << PictureSource([] { return iconImage(16); }) << QSize(16, 16)
                                 << false;
    }
    void sizeAndGround() {
        QFETCH(PictureSource, source);
        QFETCH(QSize, size);
        QFETCH(bool, onGround);
        const QImage image = source();
        QCOMPARE(image.size(), size);
        // The icons are left out because their corners are transparent instead of grey.
        if (onGround)
            QCOMPARE(at(image, 0, 0), kGround);
    }

    // The tab is what stands above the folder's top edge (the first row that
    // spans most of the width); its leftmost pixel is the tab's left end.
    void folderTabSteps_data() { addFolderRows(); }
    void folderTabSteps() {
        QFETCH(int, row);
        QFETCH(int, index);
        QFETCH(int, tabLeft);
        const QImage image = folderImage(Row(row), index);
        // Stays -1 if no row is wide enough. In a picture 27 pixels wide the half is 13, so the
        // first row with 14 or more drawn pixels is taken as the folder's top edge.
        int top = -1;
        for (int y = 0; y < image.height() && top < 0; ++y) {
            int across = 0;
            for (int x = 0; x < image.width(); ++x) across += at(image, x, y) != kGround;
            if (across > image.width() / 2)
                top = y;
        }
        // Refuses both "not found" and an edge in row 0, so at least one row lies above it and top
        // - 1 below is a valid row.
        QVERIFY(top > 0);
        // Starts one past the last column, so a picture with nothing above the edge fails the
        // comparison instead of passing by chance.
        int left = image.width();
        for (int y = 0; y < top; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (at(image, x, y) != kGround)
                    left = std::min(left, x);
        QCOMPARE(left, tabLeft);
        QCOMPARE(at(image, tabLeft, top - 1), kMidGrey);
    }

    void folderColours_data() { addFolderRows(); }
    void folderColours() {
        QFETCH(int, row);
        QFETCH(int, index);
        const QImage image = folderImage(Row(row), index);
        // The limits are lower bounds, not exact counts: they show that each colour is really in
        // use and leave room for small changes to the drawing.
        QVERIFY(count(image, kPaleYellow) > 100);
        QVERIFY(count(image, kMagenta) > 10);
        QVERIFY(count(image, kMidGrey) > 0);
        QVERIFY(count(image, kWhite) > 0);
        // The shadow: the lowest row and the rightmost column drawn are black.
        const QList<QPoint> points = drawn(image);
        // The extremes are those of the drawn pixels, not of the image, so ground may remain
        // around the folder. Ground pixels within that row and column are not in the list and are
        // not compared.
        int bottom = 0, right = 0;
        for (const QPoint& p : points) {
            bottom = std::max(bottom, p.y());
            right = std::max(right, p.x());
        }
        for (const QPoint& p : points)
            if (p.y() == bottom || p.x() == right)
                QCOMPARE(at(image, p.x(), p.y()), kBlack);
        // The magenta sign sits inside the face, clear of the outline.
        for (const QPoint& p : points) {
            if (at(image, p.x(), p.y()) != kMagenta)
                continue;
            // Looks at the pixel and its eight neighbours, diagonals included. One pixel of
            // outline, highlight or ground touching the sign fails the test.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QRgb near = at(image, p.x() + dx, p.y() + dy);
                    QVERIFY(near == kMagenta || near == kPaleYellow);
                }
        }
    }

    // A letter and the numeral of the same place are one folder with a
    // different sign; no two of the ten images are alike.
    void foldersShareTheFolderAndDifferInTheSign() {
        QList<QImage> all;
        for (const FolderCase& f : kFolders) all.append(folderImage(f.row, f.index));
        for (qsizetype i = 0; i < all.size(); ++i)
            for (qsizetype j = i + 1; j < all.size(); ++j)
                QVERIFY2(all[i] != all[j], kFolders[j].name);
        // Takes the image by value: setPixel detaches the copy, and the pictures in the list stay
        // as they were.
        auto withoutSign = [](QImage image) {
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) == kMagenta)
                        image.setPixel(x, y, kPaleYellow);
            return image;
        };
        for (int k = 0; k < 5; ++k) QCOMPARE(withoutSign(all[k]), withoutSign(all[k + 5]));
    }

    // The on-top image is yellow with a mid-grey shadow one pixel down and to
    // the right; the ordinary one is the same sign in mid grey with its white
    // highlight placed the same way, and no yellow.
    void maeImages_data() {
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<QRgb>("face");
        QTest::addColumn<QRgb>("shade");
        QTest::newRow("on top") << true << kYellow << kMidGrey;
        QTest::newRow("usual stacking") << false << kMidGrey << kWhite;
    }
    void maeImages() {
        QFETCH(bool, onTop);
        QFETCH(QRgb, face);
        QFETCH(QRgb, shade);
        const QImage image = onTopImage(onTop);
        QVERIFY(count(image, face) > 60);
        QVERIFY(count(image, shade) > 20);
        for (const QPoint& p : drawn(image)) {
            const QRgb c = at(image, p.x(), p.y());
            QVERIFY(c == face || c == shade);
            // The check runs one way only. A shade pixel needs a face pixel up and to the left,
            // but a face pixel may have another face pixel where its shade would fall.
            if (c == shade)
                QCOMPARE(at(image, p.x() - 1, p.y() - 1), face);
        }
        QCOMPARE(count(image, kYellow) > 0, face == kYellow);
    }

    void maeImagesShowTheSameSign() {
        const QImage yellow = onTopImage(true);
        const QImage grey = onTopImage(false);
        // Compares two truth values at each place, so a face pixel present in just one of the
        // pictures fails whichever it is. The shades are not compared.
        for (int y = 0; y < yellow.height(); ++y)
            for (int x = 0; x < yellow.width(); ++x)
                QCOMPARE(at(yellow, x, y) == kYellow, at(grey, x, y) == kMidGrey);
    }

    void buttonPictureColours_data() {
        QTest::addColumn<PictureSource>("source");
        QTest::addColumn<bool>("yellow");
        QTest::newRow("open folder")
            << PictureSource([] { return loadButtonPicture().toImage(); }) << true;
        QTest::newRow("floppy") << PictureSource([] { return saveButtonPicture().toImage(); })
                                << false;
    }
    void buttonPictureColours() {
        QFETCH(PictureSource, source);
        QFETCH(bool, yellow);
        const QImage image = source();
        QVERIFY(count(image, kBlack) > 20);
        QVERIFY(count(image, kOlive) > 20);
        // Works in both directions: the open folder must have some yellow and the floppy none at
        // all.
        QCOMPARE(count(image, kYellow) > 0, yellow);
    }

    void windowIconSizes() {
        // The list of sizes is asked because QIcon::pixmap would scale the 32 pixel picture down
        // and so hide a missing 16 pixel one.
        const QList<QSize> sizes = windowIcon().availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)));
        QVERIFY(sizes.contains(QSize(32, 32)));
    }

    void windowIconLook_data() {
        QTest::addColumn<int>("side");
        QTest::newRow("32") << 32;
        QTest::newRow("16") << 16;
    }
    void windowIconLook() {
        QFETCH(int, side);
        const QImage image = iconImage(side);
        QVERIFY(image.hasAlphaChannel());
        const int last = side - 1;
        for (const QPoint& corner :
             {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
            QCOMPARE(qAlpha(at(image, corner.x(), corner.y())), 0);
        QSet<QRgb> colours;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const QRgb c = at(image, x, y);
                QVERIFY(qAlpha(c) == 0 || qAlpha(c) == 255);
                if (qAlpha(c) == 255)
                    colours.insert(c);
            }
        QVERIFY(colours.size() <= 15);  // and transparency: 16 colours
        // The limits grow with the icon: at 32 more than 32 black and 128 white pixels, at 16 more
        // than 16 and 32.
        QVERIFY(count(image, kBlack) > side);
        QVERIFY(count(image, kWhite) > side * side / 8);
        QVERIFY(count(image, kMidGrey) > 0);
        // The outline: every opaque pixel next to a transparent one is black,
        // so the mouse stands out on any background.
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                if (!opaqueAt(image, x, y))
                    continue;
                bool edge = false;
                // The bounds are tested first, so no pixel outside the image is read. The image's
                // own border does not count as transparent, and diagonal neighbours are not looked
                // at.
                for (const QPoint& d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
                    edge = edge || (QRect(0, 0, side, side).contains(QPoint(x, y) + d) &&
                                    !opaqueAt(image, x + d.x(), y + d.y()));
                if (edge)
                    QCOMPARE(at(image, x, y), kBlack);
            }
    }

    void missingElementIsRefused_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("index");
        QTest::newRow("memo group 5") << int(Row::MemoGroup) << 5;
        QTest::newRow("memo group -1") << int(Row::MemoGroup) << -1;
        QTest::newRow("note 5") << int(Row::Note) << 5;
        QTest::newRow("note -1") << int(Row::Note) << -1;
    }
    void missingElementIsRefused() {
        QFETCH(int, row);
        QFETCH(int, index);
        try {
            folderImage(Row(row), index);
            // QFAIL records the failure and returns; it does not throw, so the handler below sees
            // only what the picture function threw.
            QFAIL("no error");
        } catch (const RuntimeError& e) {
            QVERIFY(!dynamic_cast<const PastEndOfFile*>(&e));
        }
    }

    // At every scale a button face shows only the drawing's own pixels: at a
    // whole scale each pixel repeated into a square, at a fractional one
    // taken from the whole one below by nearest neighbour; never a blend of
    // two colours or a half-transparent edge.
    void facesStaySharp_data() {
        QTest::addColumn<int>("face");
        QTest::addColumn<qreal>("scale");
        // The index into this list is what the row carries, so the order must match the faces
        // array in facesStaySharp.
        const char* names[] = {"open folder", "floppy", "on top", "usual stacking", "folder III"};
        const qreal scales[] = {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
        for (int f = 0; f < 5; ++f)
            for (qreal scale : scales) QTest::addRow("%s at %g", names[f], scale) << f << scale;
    }
    void facesStaySharp() {
        QFETCH(int, face);
        QFETCH(qreal, scale);
        const ButtonFace* faces[] = {&loadButtonFace(), &saveButtonFace(), &onTopButtonFace(true),
                                     &onTopButtonFace(false), &noteButtonFace(2)};
        const ButtonFace& shown = *faces[face];
        // The ratio 1.0 is given outright, so the reference is the drawing at its own size
        // whatever the screen's scale. Both images are brought to ARGB32 so that their pixel
        // values can be compared directly.
        const QImage source =
            shown.icon.pixmap(shown.size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(source.size(), shown.size);
        QSet<QRgb> sourceColours;
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) sourceColours.insert(source.pixel(x, y));

        const QPixmap pixmap = shown.icon.pixmap(shown.size, scale);
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        // QSize times a fraction rounds each side to the nearest whole number: 27 x 22 at 1.25 is
        // 33.75 x 27.5 and becomes 34 x 28.
        QCOMPARE(image.size(), shown.size * scale);  // device pixels: drawn one to one
        QCOMPARE(pixmap.devicePixelRatio(), scale);
        const int whole = int(scale);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                QVERIFY2(sourceColours.contains(pixel),
                         qPrintable(QStringLiteral("%1,%2 is %3").arg(x).arg(y).arg(pixel, 8, 16)));
                // True only for whole scales. At 3.0, device column 7 must show source column 7 /
                // 3 = 2; at 2.5, whole is 2 and only the colours are checked.
                if (whole == scale)
                    QCOMPARE(pixel, source.pixel(x / whole, y / whole));
            }

        // Painted into a surface of that scale, as a button paints it.
        const QSize device = shown.size * scale;
        QImage canvas(device, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it is cleared first. An edge blended with this
        // ground would give a colour the source lacks.
        canvas.fill(Qt::transparent);
        canvas.setDevicePixelRatio(scale);
        {
            // The block ends the painter before the canvas is read. With the ratio set on the
            // canvas, the target rectangle is in the face's own units, not device pixels.
            QPainter painter(&canvas);
            shown.icon.paint(&painter, QRect(QPoint(), shown.size));
        }
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                QVERIFY2(sourceColours.contains(canvas.pixel(x, y)),
                         qPrintable(QStringLiteral("painted %1,%2").arg(x).arg(y)));
    }

    void picturesAreBuiltOnce() {
        const QPixmap first = notePicture(2);
        // Copies of a QPixmap share their cache key, while one built anew gets another, so equal
        // keys show that the same picture was handed out.
        QCOMPARE(notePicture(2).cacheKey(), first.cacheKey());
        QCOMPARE(onTopPicture(false).cacheKey(), onTopPicture(false).cacheKey());
        QCOMPARE(loadButtonPicture().cacheKey(), loadButtonPicture().cacheKey());
        QCOMPARE(windowIcon().cacheKey(), windowIcon().cacheKey());
    }
};

// QPixmap needs a GUI application, which this macro creates before the tests run; the guiless form
// would not do here.
QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
