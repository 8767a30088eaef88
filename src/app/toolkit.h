#pragma once

#include <QString>
#include <cstdint>

// What the logic needs of a window toolkit, and nothing more. Lengths are
// twips (1/1440 inch) as floating point; the window's Left, Top, Width and
// Height are its outer frame's. An operation the window refuses (a size
// change of a minimized window, a negative column width) throws RuntimeError
// with ErrorKind::ValueRefused.

inline constexpr int kColumnCount = 10;

enum class Button { cmdLoad, cmdSave, cmdFront, cmdNoteNo, cmdMemoNo };

// The hidden picture holders; picAlpha and picNumber are rows of five.
enum class Holder { picAlpha, picNumber, picMae, picUshiro };
struct PictureRef {
    Holder holder;
    int index = 0;
    friend bool operator==(const PictureRef&, const PictureRef&) = default;
};

enum class Dialog { CommonDialog1, CommonDialog2 };

// The data a column's drag carries: the box fills it with its selected text.
struct DragData {
    QString text;
};

inline constexpr int32_t kDropEffectCopy = 1;
inline constexpr int32_t kDropEffectMove = 2;

// The always-on-top request's z-order positions and flags.
inline constexpr int kHwndTopmost = -1;
inline constexpr int kHwndNoTopmost = -2;
inline constexpr unsigned kSwpNoActivate = 0x10;
inline constexpr unsigned kSwpShowWindow = 0x40;

class Toolkit {
public:
    virtual ~Toolkit() = default;

    // The window. Setting Height or Width runs Form_Resize before it returns.
    virtual double windowLeft() const = 0;
    virtual double windowTop() const = 0;
    virtual double windowWidth() const = 0;
    virtual double windowHeight() const = 0;
    virtual void setWindowLeft(double twips) = 0;
    virtual void setWindowTop(double twips) = 0;
    virtual void setWindowWidth(double twips) = 0;
    virtual void setWindowHeight(double twips) = 0;
    virtual uintptr_t windowHandle() const = 0;
    // The folder that holds the executable, as the platform reports it.
    virtual QString applicationFolder() const = 0;

    // The column boxes rtbText(0..9). Line breaks are CR LF both ways.
    virtual QString columnText(int index) const = 0;
    virtual void setColumnText(int index, const QString& text) = 0;
    virtual void setColumnSelStart(int index, int32_t start) = 0;
    virtual void setColumnSelLength(int index, int32_t length) = 0;
    virtual void setColumnClickProperty(int index, int16_t value) = 0;
    // Moves the focus; the lost- and got-focus events run before it returns.
    virtual void focusColumn(int index) = 0;
    virtual void setColumnLeft(int index, float twips) = 0;
    virtual void setColumnWidth(int index, float twips) = 0;

    virtual void setButtonPicture(Button button, PictureRef picture) = 0;
    // 0 stops the ticks.
    virtual void setTimerInterval(int milliseconds) = 0;

    // The file dialogs. Filter: label|pattern pairs joined by '|'; index from 1.
    virtual void setDialogFilter(Dialog dialog, const QString& filter) = 0;
    virtual void setDialogFilterIndex(Dialog dialog, int index) = 0;
    // Modal; false when the user cancelled.
    virtual bool showOpen(Dialog dialog) = 0;
    virtual bool showSave(Dialog dialog) = 0;
    virtual QString dialogFileName(Dialog dialog) const = 0;

    // The always-on-top request: z-order band, outer place and size in
    // pixels, flags. Its result is not looked at, so it returns nothing.
    virtual void setWindowPos(uintptr_t handle, int insertAfter, int x, int y, int cx, int cy,
                              unsigned flags) = 0;

    // The program's two messages: a save that did not reach its file, and a
    // load from the dialog that could not read its file.
    virtual void showWarning(const QString& message) = 0;
};
