#pragma once

#include <QIcon>
#include <QPixmap>

#include "app/toolkit.h"

// The strip's pictures, drawn as XPM text under ui/images and built into the
// program. Each is made once, on first use (a QGuiApplication must exist), and
// kept until the application object goes away.

// The image a hidden holder carries: picAlpha(0..4) the folders A..E,
// picNumber(0..4) the folders Ⅰ..Ⅴ, picMae the yellow 前, picUshiro the grey
// one. An index the holder does not have throws RuntimeError (OutOfRange), as
// a missing control-array element does.
QPixmap holderPicture(PictureRef picture);

// The fixed pictures of cmdLoad (open folder) and cmdSave (floppy disk).
QPixmap loadButtonPicture();
QPixmap saveButtonPicture();

// A picture as a button shows it: its light-grey ground left out, so that the
// button's own face and edges show around the drawing, also where a picture
// is as large as its button (the 24 x 24 前 on a button 22 pixels high).
// Each face is built once with its picture: a button that shows a face again
// costs nothing, where a new icon at each switch would add its pixmaps to
// Qt's pixmap cache at every painting.
struct ButtonFace {
    QIcon icon;
    QSize size;  // the picture's own size, at which the button shows it
};
const ButtonFace& holderButtonFace(PictureRef picture);
const ButtonFace& loadButtonFace();
const ButtonFace& saveButtonFace();

// The window icon, 32 x 32 and 16 x 16, transparent around the mouse.
QIcon windowIcon();
