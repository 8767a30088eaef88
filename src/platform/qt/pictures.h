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

// The window icon, 32 x 32 and 16 x 16, transparent around the mouse.
QIcon windowIcon();
