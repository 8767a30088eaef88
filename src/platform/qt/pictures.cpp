/*
 * Builds pixmaps, button faces and the window icon from the XPM images compiled in, and hands them
 * out by holder and index or by purpose. The first request for any of them builds the whole set,
 * so a GUI application object must exist by then; later requests share that set. A post routine
 * frees it when the application object goes, which also ends the life of the references the face
 * functions return. An index outside its holder throws RuntimeError.
 */
#include "platform/qt/pictures.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QString>
#include <array>
#include <memory>

#include "app/runtime_error.h"

// The XPM files are C arrays; each defines one `static const char* const NAME_xpm[]`.
#include "ui/images/floppy.xpm"
#include "ui/images/folder_a.xpm"
#include "ui/images/folder_b.xpm"
#include "ui/images/folder_c.xpm"
#include "ui/images/folder_d.xpm"
#include "ui/images/folder_e.xpm"
#include "ui/images/folder_i.xpm"
#include "ui/images/folder_ii.xpm"
#include "ui/images/folder_iii.xpm"
#include "ui/images/folder_iv.xpm"
#include "ui/images/folder_v.xpm"
#include "ui/images/mae_grey.xpm"
#include "ui/images/mae_yellow.xpm"
#include "ui/images/mouse_16.xpm"
#include "ui/images/mouse_32.xpm"
#include "ui/images/open_folder.xpm"

namespace {

constexpr int kRowLength = 5;  // picAlpha and picNumber

// Pixels of exactly RGB 192, 192, 192 become transparent, so the button's own background shows
// through them. The mask is set on a copy: the picture passed in keeps its grey, and that is the
// form holderPicture gives out.
ButtonFace faceOf(const QPixmap& picture) {
    QPixmap shown = picture;
    shown.setMask(picture.createMaskFromColor(QColor(192, 192, 192), Qt::MaskInColor));
    return {QIcon(shown), picture.size()};
}

std::array<ButtonFace, kRowLength> facesOf(const std::array<QPixmap, kRowLength>& row) {
    std::array<ButtonFace, kRowLength> faces;
    for (size_t i = 0; i < row.size(); ++i) faces[i] = faceOf(row[i]);
    return faces;
}

struct Pictures {
    std::array<QPixmap, kRowLength> alpha{
        QPixmap(folder_a_xpm), QPixmap(folder_b_xpm), QPixmap(folder_c_xpm),
        QPixmap(folder_d_xpm), QPixmap(folder_e_xpm),
    };
    std::array<QPixmap, kRowLength> number{
        QPixmap(folder_i_xpm),  QPixmap(folder_ii_xpm), QPixmap(folder_iii_xpm),
        QPixmap(folder_iv_xpm), QPixmap(folder_v_xpm),
    };
    QPixmap mae{mae_yellow_xpm};
    QPixmap ushiro{mae_grey_xpm};
    QPixmap load{open_folder_xpm};
    QPixmap save{floppy_xpm};
    QIcon icon;

    // Members are initialised in the order they are declared, so the faces must stay below the
    // pixmaps they are made from; moved above, they would read pixmaps not yet constructed.
    std::array<ButtonFace, kRowLength> alphaFaces = facesOf(alpha);
    std::array<ButtonFace, kRowLength> numberFaces = facesOf(number);
    ButtonFace maeFace = faceOf(mae);
    ButtonFace ushiroFace = faceOf(ushiro);
    ButtonFace loadFace = faceOf(load);
    ButtonFace saveFace = faceOf(save);

    Pictures() {
        // Both pixmaps go into one icon, from which QIcon picks the better fit for the size asked
        // for.
        icon.addPixmap(QPixmap(mouse_32_xpm));
        icon.addPixmap(QPixmap(mouse_16_xpm));
    }
};

// Pixmaps belong to the GUI application, so the cache is let go when the
// application object is destroyed rather than at static destruction.
std::unique_ptr<Pictures>& cache() {
    // The pointer itself lives until static destruction, but by then releasePictures has emptied
    // it and no pixmap is left to destroy.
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
        // Registered with each build of the set, since Qt runs a post routine once: a set built
        // for a later application object needs its own registration.
        qAddPostRoutine(releasePictures);
    }
    return *held;
}

[[noreturn]] void noSuchElement(PictureRef picture) {
    throw RuntimeError(ErrorKind::OutOfRange,
                       QStringLiteral("no picture holder element %1").arg(picture.index));
}

template <typename T>
const T& rowElement(const std::array<T, kRowLength>& row, PictureRef picture) {
    // Valid indexes are 0 to 4. The test comes before the cast, which would turn -1 into a huge
    // position.
    if (picture.index < 0 || picture.index >= kRowLength)
        noSuchElement(picture);
    return row[static_cast<size_t>(picture.index)];
}

template <typename T>
const T& single(const T& element, PictureRef picture) {
    // A holder with one picture counts as having element 0 alone; index 1 throws just as 5 does in
    // a row.
    if (picture.index != 0)
        noSuchElement(picture);
    return element;
}

}  // namespace

QPixmap holderPicture(PictureRef picture) {
    const Pictures& all = pictures();
    switch (picture.holder) {
        case Holder::picAlpha:
            return rowElement(all.alpha, picture);
        case Holder::picNumber:
            return rowElement(all.number, picture);
        case Holder::picMae:
            return single(all.mae, picture);
        case Holder::picUshiro:
            return single(all.ushiro, picture);
    }
    // Reached when the holder is none of the cases above; noSuchElement does not return, so no
    // value is needed here.
    noSuchElement(picture);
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

// Same choice as holderPicture, but from the masked faces, and by reference into the shared set
// rather than as a copy.
const ButtonFace& holderButtonFace(PictureRef picture) {
    const Pictures& all = pictures();
    switch (picture.holder) {
        case Holder::picAlpha:
            return rowElement(all.alphaFaces, picture);
        case Holder::picNumber:
            return rowElement(all.numberFaces, picture);
        case Holder::picMae:
            return single(all.maeFace, picture);
        case Holder::picUshiro:
            return single(all.ushiroFace, picture);
    }
    noSuchElement(picture);
}

const ButtonFace& loadButtonFace() {
    return pictures().loadFace;
}

const ButtonFace& saveButtonFace() {
    return pictures().saveFace;
}
