// SPDX-License-Identifier: MIT
#pragma once

#include <QStringView>

// Whether windows on the Qt platform named `platformName` (as
// QGuiApplication::platformName() gives it) know their place on the screen
// and can choose it. Qt's Wayland platforms ("wayland", "wayland-egl", ...)
// cannot: the compositor places each window and tells it nothing, and Qt
// reports the window at the offset of its own decoration instead.
bool platformTellsWindowPlace(QStringView platformName);
