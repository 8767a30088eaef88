// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QRect>
#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <optional>

#include "core/toolkit.h"
#include "qt/column/column_box.h"
#include "qt/pictures.h"
#include "window/strip_layout.h"

class EventHandlers;
class FindLine;
class QAbstractButton;
class StripFrame;
class WindowActivation;

// The strip window built from the layout: four picture buttons, ten column
// boxes and the hidden memo-group button, on a fixed light-grey ground. The
// buttons and columns carry the names assistive technology reads out.
// Geometry is exchanged in pixels of the outer frame, title bar included.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    void setEvents(EventHandlers* events);

    ColumnBox* column(int index) const { return columns_.at(index); }
    QAbstractButton* button(window::Button b) const { return buttons_.at(b); }
    // The button shows the picture centred on its face, at its own size.
    void showPicture(window::Button b, const ButtonFace& face);
    // The note button shows note 0..4's picture and the columns that note's
    // page (another note throws RuntimeError); the on-top button
    // shows its picture and reports itself checked while on top.
    void showNote(int note);
    void showOnTop(bool onTop);

    // The outer frame. Until the window manager has framed the window, what
    // was asked for stands in for the frame it does not know yet: so a size
    // set before the first showing ends up as that outer size once the frame
    // is known, while what nobody set keeps its client size.
    // The window keeps one frame (platform/strip_frame.h): on X11 agreed with
    // the window system's answers, elsewhere Qt's frame margins. A place asked
    // for (`placeAsked`) is passed on even where the window already stands, so
    // the window manager keeps it.
    QRect outerGeometry() const;
    void setOuterGeometry(const QRect& outer, bool placeAsked = false);
    // Where nobody asked for a width, the window is no wider than `area`.
    void fitUnaskedWidthInto(const QRect& area);
    // Minimized or maximized: the window cannot be moved or sized.
    bool isFixedByState() const;
    // The outer height a minimized window reports: its caption alone.
    int minimizedHeight() const;
    // The height of the frame and its title bar, in pixels; 0 while unknown.
    int frameHeight() const;
    // Whether the window system tells the window its place, as far as the
    // frame watch found (not under a frame that is mostly shadow).
    bool placeIsKnown() const;

    int resizeEvents() const { return resizeEvents_; }

    // The find line below the strip (Ctrl+F), made at its first opening;
    // null until then.
    FindLine* findLine() const { return findLine_; }
    void openFindLine();
    void showFoundCount(int snippets);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    QMargins margins() const;
    void showPage(int note);
    void addFindShortcuts();

    EventHandlers* events_ = nullptr;
    std::array<ColumnBox*, kColumnCount> columns_{};
    std::map<window::Button, QAbstractButton*> buttons_;
    int logicalFocus_ = -1;
    std::optional<int> shownPage_;  // the note whose page the columns show
    int resizeEvents_ = 0;
    std::unique_ptr<StripFrame> frame_;
    // The keyboard follows a drop into another program's window.
    std::unique_ptr<WindowActivation> dropActivation_;
    FindLine* findLine_ = nullptr;
};
