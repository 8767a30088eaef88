// SPDX-License-Identifier: MIT
#include "qt/pictures.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QString>
#include <array>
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

// Builds the strip's pixmaps, masked button faces and window icon together on the first request
// and hands them out from one shared cache. Every accessor goes through pictures(), which fills
// the cache if it is empty. The note and memo-group accessors then pass rowElement's range check.
// Pictures are returned as QPixmap values, faces as references into the cache, so a face reference
// must not be kept past the application object's end.
constexpr int kRowLength = 5;  // notes and memo groups

ButtonFace faceOf(const QPixmap& picture) {
    QPixmap shown = picture;
    // MaskInColor makes the pixels of exactly this grey transparent; a grey one step off, such as
    // 193, stays visible. The mask is set on a copy, so the picture passed in keeps its ground.
    shown.setMask(picture.createMaskFromColor(QColor(192, 192, 192), Qt::MaskInColor));
    return {QIcon(shown), picture.size()};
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

    // Members are initialised in the order they are declared, so the faces must stay below the
    // pixmaps they are made from.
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
        // Registered once for each filling of the cache. Qt runs the routine while the application
        // object is being destroyed, and a later request would build the pictures and register
        // again.
        qAddPostRoutine(releasePictures);
    }
    return *held;
}

template <typename T>
const T& rowElement(const std::array<T, kRowLength>& row, int index) {
    // Indexes 0 to 4 pass; -1 and 5 throw. The check comes before the cast, which would turn -1
    // into a huge index.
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

// The reference points into the cache, so asking for the same note again gives the same icon
// object, not a new one.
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
