#pragma once

#include <QIcon>
#include <QPixmap>

#include "app/toolkit.h"

QPixmap holderPicture(PictureRef picture);
QPixmap loadButtonPicture();
QPixmap saveButtonPicture();
QIcon windowIcon();
