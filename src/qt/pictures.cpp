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

std::array<ButtonFace, kRowLength> facesOf(const std::array<QPixmap, kRowLength>& row) {
    std::array<ButtonFace, kRowLength> faces;
    for (size_t i = 0; i < row.size(); ++i) faces[i] = faceOf(row[i]);
    return faces;
}

struct Pictures {
    std::array<QPixmap, kRowLength> memoGroups{
        QPixmap(folder_a_xpm), QPixmap(folder_b_xpm), QPixmap(folder_c_xpm),
        QPixmap(folder_d_xpm), QPixmap(folder_e_xpm),
    };
    std::array<QPixmap, kRowLength> notes{
        QPixmap(folder_i_xpm),  QPixmap(folder_ii_xpm), QPixmap(folder_iii_xpm),
        QPixmap(folder_iv_xpm), QPixmap(folder_v_xpm),
    };
    QPixmap onTop{mae_yellow_xpm};
    QPixmap normal{mae_grey_xpm};
    QPixmap load{open_folder_xpm};
    QPixmap save{floppy_xpm};
    QIcon icon;

    std::array<ButtonFace, kRowLength> memoGroupFaces = facesOf(memoGroups);
    std::array<ButtonFace, kRowLength> noteFaces = facesOf(notes);
    ButtonFace onTopFace = faceOf(onTop);
    ButtonFace normalFace = faceOf(normal);
    ButtonFace loadFace = faceOf(load);
    ButtonFace saveFace = faceOf(save);

    Pictures() {
        icon.addPixmap(QPixmap(mouse_32_xpm));
        icon.addPixmap(QPixmap(mouse_16_xpm));
    }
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

const Pictures& pictures() {
    auto& held = cache();
    if (!held) {
        held = std::make_unique<Pictures>();
        qAddPostRoutine(releasePictures);
    }
    return *held;
}

template <typename T>
const T& rowElement(const std::array<T, kRowLength>& row, int index) {
    if (index < 0 || index >= kRowLength)
        throw RuntimeError(QStringLiteral("no picture %1").arg(index));
    return row[static_cast<size_t>(index)];
}

}  // namespace

QPixmap notePicture(int note) {
    return rowElement(pictures().notes, note);
}

QPixmap memoGroupPicture(int group) {
    return rowElement(pictures().memoGroups, group);
}

QPixmap onTopPicture(bool onTop) {
    return onTop ? pictures().onTop : pictures().normal;
}

QPixmap loadButtonPicture() {
    return pictures().load;
}

QPixmap saveButtonPicture() {
    return pictures().save;
}

QIcon windowIcon() {
    return pictures().icon;
}

const ButtonFace& noteButtonFace(int note) {
    return rowElement(pictures().noteFaces, note);
}

const ButtonFace& memoGroupButtonFace(int group) {
    return rowElement(pictures().memoGroupFaces, group);
}

const ButtonFace& onTopButtonFace(bool onTop) {
    return onTop ? pictures().onTopFace : pictures().normalFace;
}

const ButtonFace& loadButtonFace() {
    return pictures().loadFace;
}

const ButtonFace& saveButtonFace() {
    return pictures().saveFace;
}
