#pragma once

#include <QString>
#include <algorithm>
#include <array>

#include "app/toolkit.h"

// The strip as it is created: places and sizes in twips from the client
// area's top-left corner, the texts the user sees, the tab order. A toolkit
// builds its window from this data and nothing else.
namespace ui {

inline constexpr double kTwipsPerPixel = 15;

struct TwipsRect {
    double left, top, width, height;
};

inline const QString kCaption = QStringLiteral("ノルベア（簡易版）");

// Fixed back colour of the strip: light grey, not a system colour.
inline constexpr int kBackRed = 192, kBackGreen = 192, kBackBlue = 192;

inline constexpr double kClientWidth = 13605;
inline constexpr double kClientHeight = 330;

struct ButtonLayout {
    Button button;
    TwipsRect rect;
    QString toolTip;
    int tabIndex;  // -1: hidden, never reached by Tab
    bool visible;
};

inline const std::array<ButtonLayout, 5> kButtons = {{
    {Button::cmdLoad,
     {0, 0, 375, 330},
     QStringLiteral("ノルベアで作成したファイルを読みこみます。"),
     14,
     true},
    {Button::cmdSave,
     {360, 0, 375, 330},
     QStringLiteral("ノルベアで作成したファイルを登録します。"),
     13,
     true},
    {Button::cmdFront,
     {720, 0, 375, 330},
     QStringLiteral("ノルベアを常に前面に表示する事が出来ます。"),
     12,
     true},
    {Button::cmdNoteNo,
     {1080, 0, 460, 330},
     QStringLiteral("ⅠからⅤ頁迄、頁を切りかえる事ができます。"),
     21,
     true},
    {Button::cmdMemoNo,
     {3000, 720, 460, 330},
     QStringLiteral("ＡからＥ頁迄、頁を切りかえる事ができます。"),
     -1,
     false},
}};

// The right edge of the row of visible buttons (the note button's): a window
// narrower than this cannot show the four of them.
inline double buttonRowRight() {
    double right = 0;
    for (const ButtonLayout& b : kButtons)
        if (b.visible)
            right = std::max(right, b.rect.left + b.rect.width);
    return right;
}

// The hidden picture holders: they only keep the images the buttons show
// and are never seen, so their places matter to nobody. picAlpha(k) and
// picNumber(k) are 495 x 375 at Left 4680 + 480 k.
struct HolderLayout {
    PictureRef picture;
    TwipsRect rect;
};

inline constexpr std::array<HolderLayout, 12> kHolders = {{
    {{Holder::picAlpha, 0}, {4680, 720, 495, 375}},
    {{Holder::picAlpha, 1}, {5160, 720, 495, 375}},
    {{Holder::picAlpha, 2}, {5640, 720, 495, 375}},
    {{Holder::picAlpha, 3}, {6120, 720, 495, 375}},
    {{Holder::picAlpha, 4}, {6600, 720, 495, 375}},
    {{Holder::picNumber, 0}, {4680, 240, 495, 375}},
    {{Holder::picNumber, 1}, {5160, 240, 495, 375}},
    {{Holder::picNumber, 2}, {5640, 240, 495, 375}},
    {{Holder::picNumber, 3}, {6120, 240, 495, 375}},
    {{Holder::picNumber, 4}, {6600, 240, 495, 375}},
    {{Holder::picMae}, {3960, 360, 375, 375}},
    {{Holder::picUshiro}, {4320, 240, 375, 375}},
}};

// The picture each button shows when the strip is created (load and save
// have pictures of their own, not held by a picture holder).
inline constexpr PictureRef kFrontPicture{Holder::picMae};
inline constexpr PictureRef kNoteNoPicture{Holder::picNumber, 0};
inline constexpr PictureRef kMemoNoPicture{Holder::picAlpha, 0};

// Column box i: Left 1560 + 1200 i, Top 0, Width 1215, Height 4410 as
// created; only Left and Width ever change. Tab index i.
inline constexpr TwipsRect columnRectAtCreation(int i) {
    return {1560.0 + 1200.0 * i, 0, 1215, 4410};
}

// The column font, in order of preference: the face the strip was made for,
// then fixed-pitch faces that show Japanese, then the system's monospace.
inline const QString kColumnFontFamily = QStringLiteral("ＭＳ ゴシック");
inline constexpr int kColumnFontPointSize = 9;

}  // namespace ui
