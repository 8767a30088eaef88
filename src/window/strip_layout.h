// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <algorithm>
#include <array>

// The strip as it is created: places and sizes in twips from the client
// area's top-left corner, the texts the user sees, the tab order. A toolkit
// builds its window from this data and nothing else.
namespace window {

// The strip's buttons; the memo-group button is laid out but never shown.
enum class Button { Load, Save, OnTop, Note, MemoGroup };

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
    // What assistive technology calls the button; its tooltip describes it.
    QString accessibleName;
    int tabIndex;  // -1: hidden, never reached by Tab
    bool visible;
};

inline const std::array<ButtonLayout, 5> kButtons = {{
    {Button::Load,
     {0, 0, 375, 330},
     QStringLiteral("ノルベアで作成したファイルを読みこみます。"),
     QStringLiteral("読み込み"),
     14,
     true},
    {Button::Save,
     {360, 0, 375, 330},
     QStringLiteral("ノルベアで作成したファイルを登録します。"),
     QStringLiteral("保存"),
     13,
     true},
    {Button::OnTop,
     {720, 0, 375, 330},
     QStringLiteral("ノルベアを常に前面に表示する事が出来ます。"),
     QStringLiteral("前面"),
     12,
     true},
    {Button::Note,
     {1080, 0, 460, 330},
     QStringLiteral("ⅠからⅤ頁迄、頁を切りかえる事ができます。"),
     QStringLiteral("頁"),
     21,
     true},
    {Button::MemoGroup,
     {3000, 720, 460, 330},
     QStringLiteral("ＡからＥ頁迄、頁を切りかえる事ができます。"),
     QStringLiteral("メモ群"),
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

// As created, the note button shows note I's picture, the memo-group button
// group A's and the on-top button the yellow 前; load and save have pictures
// of their own that never change.

// What assistive technology calls column box i (0..9), and the page a
// column shows for note 0..4: the page the note button's folder numbers
// Ⅰ to Ⅴ, in digits (第1頁 to 第5頁), since speech engines read the
// Roman numerals as Latin letters.
inline QString columnAccessibleName(int i) {
    return QStringLiteral("列 %1").arg(i + 1);
}
inline QString notePageName(int note) {
    return QStringLiteral("第%1頁").arg(note + 1);
}

// Column box i: Left 1560 + 1200 i, Top 0, Width 1215, Height 4410 as
// created; only Left and Width ever change. Tab index i.
inline constexpr TwipsRect columnRectAtCreation(int i) {
    return {1560.0 + 1200.0 * i, 0, 1215, 4410};
}

// The column font, in order of preference: the face the strip was made for,
// then fixed-pitch faces that show Japanese, then the system's monospace.
inline const QString kColumnFontFamily = QStringLiteral("ＭＳ ゴシック");
inline constexpr int kColumnFontPointSize = 9;

}  // namespace window
