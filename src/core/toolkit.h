// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/text_snapshot.h"

// What the logic needs of a window toolkit, and nothing more, in three parts
// that a routine can take alone: the window's frame, the columns and the
// buttons' pictures. An operation the window refuses (a size change of a
// minimized window, a negative column width) throws RuntimeError.

inline constexpr int kColumnCount = 10;

// The window's outer frame, title bar included, in twips as floating point.
// Setting Height or Width runs Form_Resize before the setter returns.
class WindowFrame {
public:
    virtual ~WindowFrame() = default;

    virtual double windowLeft() const = 0;
    virtual double windowTop() const = 0;
    virtual double windowWidth() const = 0;
    virtual double windowHeight() const = 0;
    virtual void setWindowLeft(double twips) = 0;
    virtual void setWindowTop(double twips) = 0;
    virtual void setWindowWidth(double twips) = 0;
    virtual void setWindowHeight(double twips) = 0;

    // The part of each screen a window may cover (panels and docks left
    // out), in pixels of the desktop, the primary screen first.
    virtual QList<QRect> screenAreas() const = 0;

    // Whether the window system tells the window where it stands on the
    // screen and lets it choose. A Wayland compositor places every window
    // itself and keeps the place to itself: there Left and Top say nothing
    // of where the window is, and setting them moves nothing.
    virtual bool placeIsKnown() const { return true; }

    // How much of the outer height the frame and its title bar take, in
    // twips; 0 while the window system has not said.
    virtual double frameHeight() const { return 0; }
};

// The ten column boxes, 0 to 9. Line breaks are CR LF both ways.
class TextColumns {
public:
    virtual ~TextColumns() = default;

    virtual QString columnText(int index) const = 0;
    // The text columnText gives, taken now for the keeper's thread to read. A
    // column edited since its last snapshot may give that one with the
    // stretch that changed, which costs this thread only that stretch.
    virtual SnapshotPtr columnSnapshot(int index) const {
        return TextSnapshot::whole(columnText(index));
    }
    // A set replaces all of the text and begins a new undo history for it.
    virtual void setColumnText(int index, const QString& text) = 0;
    // The column shows the text of store slot `slot`. A column keeps an undo
    // history for each slot it has shown: shown again holding the text it had
    // when the column last showed it, the slot has its history back; with any
    // other text, a new history begins.
    virtual void showSlotText(int index, int slot, const QString& text) = 0;
    // Replaces the column's whole text as the user's edit would: one undo
    // in the column gives back the text it had before.
    virtual void editColumnText(int index, const QString& text) = 0;
    // Every slot begins a new undo history at its next showing.
    virtual void beginNewHistories() = 0;
    // The whole text becomes the selection.
    virtual void selectColumnText(int index) = 0;
    // Nothing stays selected; the caret goes to the start of the text.
    virtual void clearColumnSelection(int index) = 0;
    // The stretch [start, start + length) of the text (in its units, CR LF
    // two) becomes the selection, and the column shows it.
    virtual void selectColumnPart(int index, qsizetype start, qsizetype length) = 0;
    // Moves the focus; the lost- and got-focus events run before it returns.
    virtual void focusColumn(int index) = 0;
    // Left and Width in twips, from the client area's left edge.
    virtual void setColumnLeft(int index, float twips) = 0;
    virtual void setColumnWidth(int index, float twips) = 0;
};

// The pictures of the two selector buttons and of the on-top button. An
// index the button has no picture for throws RuntimeError.
class ButtonPictures {
public:
    virtual ~ButtonPictures() = default;

    virtual void showNotePicture(int note) = 0;        // 0..4: the folders I to V
    virtual void showMemoGroupPicture(int group) = 0;  // 0..4: the folders A to E
    virtual void showOnTopPicture(bool onTop) = 0;     // the yellow 前, or the grey one
};

// One entry of a file dialog's list: the label the user sees and the
// patterns of the names it lists, "*" for every name.
struct FileFilter {
    QString label;
    QStringList patterns;
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

class Toolkit : public WindowFrame, public TextColumns, public ButtonPictures {
public:
    // The folder that holds the executable, as the platform reports it.
    virtual QString applicationFolder() const = 0;

    // The start-up timer ticks no more.
    virtual void stopStartupTimer() = 0;
    // The recovery timer ticks once, two seconds after it was started; a
    // start while it runs changes nothing, so an edit is kept within two
    // seconds however the typing goes on. It ticks at no other time.
    virtual void startRecoveryTimer() = 0;

    // Modal file dialogs over the entries of `filters`, `preselected` (from
    // 0) chosen first, showing the folder `startFolder` when they open. The
    // file the user chose, or nothing after a cancel.
    virtual std::optional<QString> askForOpenFile(const QList<FileFilter>& filters, int preselected,
                                                  const QString& startFolder) = 0;
    virtual std::optional<QString> askForSaveFile(const QList<FileFilter>& filters, int preselected,
                                                  const QString& startFolder) = 0;

    // Keeps the window above every window that is not, or returns it to the
    // usual stacking order, without re-creating it; sets its outer frame to
    // `outer`, in pixels; and shows it, not activated, when it is hidden. What
    // the window manager makes of the request is not looked at.
    virtual void setStaysOnTop(bool onTop, const QRect& outer) = 0;

    // The program's two messages: a save that did not reach its file, and a
    // load from the dialog that could not read its file.
    virtual void showWarning(const QString& message) = 0;
    // A question before a save that would change the text: true when the
    // user chooses to save all the same, false for a cancel.
    virtual bool askToSaveAnyway(const QString& question) = 0;

    // The find line tells how many snippets hold what it looks for; with
    // none it says that nothing was found.
    virtual void showFoundCount(int snippets) = 0;
};
