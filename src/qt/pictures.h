// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QPixmap>

// The strip's pictures, drawn as XPM text under qt/images and built into the
// program. Each is made once, on first use (a QGuiApplication must exist), and
// kept until the application object goes away.

// The note button's pictures, the folders Ⅰ..Ⅴ for notes 0..4, and the
// memo-group button's, the folders A..E for groups 0..4. Another index throws
// RuntimeError.
QPixmap notePicture(int note);
QPixmap memoGroupPicture(int group);

// The on-top button's picture: the yellow 前 while on top, the grey one otherwise.
QPixmap onTopPicture(bool onTop);

// The fixed pictures of the load button (open folder) and the save button (floppy disk).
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
// The faces of the note button for notes 0..4 and of the memo-group button for
// groups 0..4 (another index throws RuntimeError), of the on-top
// button, and of the load and save buttons.
const ButtonFace& noteButtonFace(int note);
const ButtonFace& memoGroupButtonFace(int group);
const ButtonFace& onTopButtonFace(bool onTop);
const ButtonFace& loadButtonFace();
const ButtonFace& saveButtonFace();

// The window icon, 32 x 32 and 16 x 16, transparent around the mouse.
QIcon windowIcon();
