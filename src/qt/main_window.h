// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <optional>

#include "core/toolkit.h"
#include "qt/column_box.h"
#include "qt/pictures.h"
#include "window/strip_layout.h"

class EventHandlers;
class QAbstractButton;
class X11FrameWatch;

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
    // On X11 the frame is agreed with the window system's answers
    // (platform/x11_frame_watch.h). A place asked for (`placeAsked`) is passed on
    // even where the window already stands, so the window manager keeps it.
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

protected:
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    QMargins margins() const;
    bool isAskedSizeRounded(const QSize& client, const QSize& asked) const;
    void showPage(int note);
    void applyPendingWhenFramed();
    void fitLateFrame();
    void settle();

    EventHandlers* events_ = nullptr;
    std::array<ColumnBox*, kColumnCount> columns_{};
    std::map<window::Button, QAbstractButton*> buttons_;
    int logicalFocus_ = -1;
    std::optional<int> shownPage_;  // the note whose page the columns show
    // Parts of the outer frame asked for before the window was framed.
    struct Pending {
        std::optional<int> left, top, width, height;
        bool any() const { return left || top || width || height; }
    } pending_;
    bool framed_ = false;
    // The outer geometry asked for, given to the client area when the wait for
    // a frame ended without one.
    std::optional<QRect> sizedWithoutFrame_;
    int resizeEvents_ = 0;
    // The outer size last asked for once the frame was known, and the
    // client size that gave; a width asked for (a stored one).
    struct AskedSize {
        QSize outer, client;
    };
    std::optional<AskedSize> asked_;
    bool widthAsked_ = false;
    std::unique_ptr<X11FrameWatch> x11_;
    QTimer frameTimeout_;
    QTimer settle_;
    int settleTries_ = 0;
};
