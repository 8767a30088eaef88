// SPDX-License-Identifier: MIT
#include "qt/pictures.h"

#include <QApplication>
#include <QBitmap>
#include <QCoreApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QString>
#include <QStyle>
#include <QStyleOption>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include "core/runtime_error.h"

// The XPM files are C arrays; each defines one `static const char* const NAME_xpm[]`.
#include "qt/images/floppy.xpm"
#include "qt/images/folder_a.xpm"
#include "qt/images/folder_b.xpm"
#include "qt/images/folder_c.xpm"
#include "qt/images/folder_d.xpm"
#include "qt/images/folder_e.xpm"
#include "qt/images/folder_i.xpm"
#include "qt/images/folder_ii.xpm"
#include "qt/images/folder_iii.xpm"
#include "qt/images/folder_iv.xpm"
#include "qt/images/folder_v.xpm"
#include "qt/images/mae_grey.xpm"
#include "qt/images/mae_yellow.xpm"
#include "qt/images/mouse_16.xpm"
#include "qt/images/mouse_32.xpm"
#include "qt/images/open_folder.xpm"

namespace {

// Builds the strip's pixmaps, masked button faces and window icon together on the first request
// and hands them out from one shared cache. Every accessor goes through pictures(), which fills
// the cache if it is empty. The note and memo-group accessors then pass rowElement's range check.
// Pictures are returned as QPixmap values, faces as references into the cache, so a face reference
// must not be kept past the application object's end.
constexpr int kRowLength = 5;  // notes and memo groups

// A picture drawn with its pixels kept sharp at every scale. Qt's own icon
// engine smooths a picture that has no pixmap of the size asked for, which
// blurs these small drawings at 1.5x and 2x. Here each picture's pixels are
// repeated as many times as the whole scale at or below the screen's says
// (twice at 2x and 2.5x, once at 1.5x), and that picture is brought to the
// size asked for by nearest neighbour alone, so that every pixel shown is a
// pixel of the drawing.
class SharpIconEngine : public QIconEngine {
public:
    explicit SharpIconEngine(QImage picture) : picture_(std::move(picture)) {}

    QIconEngine* clone() const override { return new SharpIconEngine(picture_); }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return picture_.size().boundedTo(size);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `size` counts device pixels: the logical size times `scale`.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        if (size.isEmpty())
            return {};
        const QPixmap shown = drawnAt(size, scale);
        if (mode != QIcon::Disabled || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return shown;
        QStyleOption option;
        option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(QIcon::Disabled, shown, &option);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device()->devicePixelRatio();
        const QSize logical = actualSize(rect.size(), mode, state);
        QPixmap shown = scaledPixmap(logical * scale, mode, state, scale);
        shown.setDevicePixelRatio(scale);
        const QRect target(QPoint(), logical);
        painter->drawPixmap(target.translated(rect.center() - target.center()), shown);
    }

private:
    // Made once for each size and scale a button asks for.
    const QPixmap& drawnAt(const QSize& size, qreal scale) {
        const QString key =
            QStringLiteral("%1x%2@%3").arg(size.width()).arg(size.height()).arg(scale);
        auto found = drawn_.find(key);
        if (found == drawn_.end()) {
            // A scale a hair below a whole one (1.9999) counts as that whole one.
            const int whole = std::max(1, int(std::floor(scale + 1e-6)));
            const QImage repeated = picture_.scaled(picture_.size() * whole, Qt::IgnoreAspectRatio,
                                                    Qt::FastTransformation);
            const QImage fitted =
                repeated.size() == size
                    ? repeated
                    : repeated.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            found = drawn_.insert(key, QPixmap::fromImage(fitted));
        }
        return *found;
    }

    QImage picture_;
    QHash<QString, QPixmap> drawn_;
};

ButtonFace faceOf(const QPixmap& picture) {
    QPixmap shown = picture;
    shown.setMask(picture.createMaskFromColor(QColor(192, 192, 192), Qt::MaskInColor));
    return {QIcon(new SharpIconEngine(shown.toImage())), picture.size()};
}

// Every picture of the strip in one row, each made the first time it is
// asked for: a start shows five button faces and the window icon, and the
// other pictures (the folders of the other notes and memo groups, the grey
// 前) wait for the first switch that shows them.
enum PictureIndex : std::size_t {
    kFirstMemoGroup = 0,                        // the folders A..E
    kFirstNote = kFirstMemoGroup + kRowLength,  // the folders I..V
    kOnTop = kFirstNote + kRowLength,
    kNormal,
    kLoad,
    kSave,
    kPictureCount
};
constexpr std::array<const char* const*, kPictureCount> kDrawings{
    folder_a_xpm,   folder_b_xpm,  folder_c_xpm,    folder_d_xpm,  folder_e_xpm,
    folder_i_xpm,   folder_ii_xpm, folder_iii_xpm,  folder_iv_xpm, folder_v_xpm,
    mae_yellow_xpm, mae_grey_xpm,  open_folder_xpm, floppy_xpm,
};

struct Pictures {
    std::array<std::optional<QPixmap>, kPictureCount> pictures;
    std::array<std::optional<ButtonFace>, kPictureCount> faces;
    std::optional<QIcon> icon;
};

// Pixmaps belong to the GUI application, so the cache is let go when the
// application object is destroyed rather than at static destruction.
std::unique_ptr<Pictures>& cache() {
    static std::unique_ptr<Pictures> pictures;
    return pictures;
}

void releasePictures() {
    cache().reset();
}

Pictures& pictures() {
    auto& held = cache();
    if (!held) {
        held = std::make_unique<Pictures>();
        qAddPostRoutine(releasePictures);
    }
    return *held;
}

const QPixmap& picture(PictureIndex index) {
    std::optional<QPixmap>& made = pictures().pictures[index];
    if (!made)
        made.emplace(kDrawings[index]);
    return *made;
}

// A face is made from a picture of its own: the picture is kept only where
// it is asked for itself.
const ButtonFace& face(PictureIndex index) {
    std::optional<ButtonFace>& made = pictures().faces[index];
    if (!made)
        made = faceOf(QPixmap(kDrawings[index]));
    return *made;
}

PictureIndex rowElement(PictureIndex first, int index) {
    if (index < 0 || index >= kRowLength)
        throw RuntimeError(QStringLiteral("no picture %1").arg(index));
    return PictureIndex(first + std::size_t(index));
}

}  // namespace

QPixmap notePicture(int note) {
    return picture(rowElement(kFirstNote, note));
}

QPixmap memoGroupPicture(int group) {
    return picture(rowElement(kFirstMemoGroup, group));
}

QPixmap onTopPicture(bool onTop) {
    return picture(onTop ? kOnTop : kNormal);
}

QPixmap loadButtonPicture() {
    return picture(kLoad);
}

QPixmap saveButtonPicture() {
    return picture(kSave);
}

QIcon windowIcon() {
    std::optional<QIcon>& icon = pictures().icon;
    if (!icon) {
        icon.emplace();
        icon->addPixmap(QPixmap(mouse_32_xpm));
        icon->addPixmap(QPixmap(mouse_16_xpm));
    }
    return *icon;
}

const ButtonFace& noteButtonFace(int note) {
    return face(rowElement(kFirstNote, note));
}

const ButtonFace& memoGroupButtonFace(int group) {
    return face(rowElement(kFirstMemoGroup, group));
}

const ButtonFace& onTopButtonFace(bool onTop) {
    return face(onTop ? kOnTop : kNormal);
}

const ButtonFace& loadButtonFace() {
    return face(kLoad);
}

const ButtonFace& saveButtonFace() {
    return face(kSave);
}
