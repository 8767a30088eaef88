// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <compare>
#include <deque>
#include <optional>
#include <set>
#include <vector>

#include "core/event_handlers.h"
#include "core/toolkit.h"

// A toolkit for the logic tests: keeps geometry, texts, selections, pictures
// and the calls made; runs Form_Resize inside a size change as the real
// toolkit does; refuses what a real window refuses (a minimized window's
// size, a negative width) and whatever a test names in `refuse`.
class FakeToolkit : public Toolkit {
public:
    // The operations on the window that a test can make fail, one for each
    // function of the Toolkit of that name.
    enum class WindowOp {
        SetWindowLeft,
        SetWindowTop,
        SetWindowWidth,
        SetWindowHeight,
        BeginNewHistories,
        ShowNotePicture,
        ShowMemoGroupPicture,
        ShowOnTopPicture,
        StopStartupTimer,
        StartRecoveryTimer,
        AskForOpenFile,
        AskForSaveFile,
        SetStaysOnTop,
        ShowFoundCount,
    };
    // The operations on one column that a test can make fail.
    enum class ColumnOp {
        SetColumnText,
        ShowSlotText,
        EditColumnText,
        SelectColumnText,
        ClearColumnSelection,
        SelectColumnPart,
        FocusColumn,
        SetColumnLeft,
        SetColumnWidth,
    };
    // One operation, on the window or on one column: what `refuse` and
    // `outOfMemory` hold. Its name is the one `calls` records, such as
    // "setWindowTop" or "showSlotText 3".
    class Call {
    public:
        Call(WindowOp op) : op_(int(op)) {}  // NOLINT: implicit, as a table row names it
        Call(ColumnOp op, int column) : op_(int(op)), column_(column) {}
        QString name() const;
        auto operator<=>(const Call&) const = default;

    private:
        int op_;
        int column_ = kWindow;  // kWindow: an operation on the window
        static constexpr int kWindow = -1;
    };

    struct Column {
        QString text;
        bool selected = false;     // the whole text is the selection
        qsizetype partStart = -1;  // a part of it is, from here (-1: no part)
        qsizetype partLength = 0;
        int slot = -1;  // the slot it shows, -1 before the first
        // For each slot shown, the text it had when the column last showed
        // it, and what one undo gives back after an edit by editColumnText
        // (kept while the slot is shown again with the text it had).
        QHash<int, QString> lastTextOf, undoneOf;
        std::optional<QString> undone() const {
            return undoneOf.contains(slot) ? std::optional<QString>(undoneOf[slot]) : std::nullopt;
        }
        float left = 0;
        float width = 0;
    };
    // One file dialog as it was asked for.
    struct FileRequest {
        bool save = false;
        QList<FileFilter> filters;
        int preselected = -1;
        QString startFolder;
    };
    // One stacking request.
    struct StackingRequest {
        bool onTop = false;
        QRect outer;
    };

    FakeToolkit();

    // Start-up as the real toolkit runs it: Form_Load, show and focus column 0.
    void start(EventHandlers& events);
    // One tick of the start-up timer, when it is still running.
    void tick();
    // The user closes the window.
    void close();

    // Toolkit
    double windowLeft() const override;
    double windowTop() const override;
    double windowWidth() const override;
    double windowHeight() const override;
    void setWindowLeft(double twips) override;
    void setWindowTop(double twips) override;
    void setWindowWidth(double twips) override;
    void setWindowHeight(double twips) override;
    QList<QRect> screenAreas() const override { return screens; }
    bool placeIsKnown() const override { return placeKnown; }
    double frameHeight() const override { return frame; }
    QString columnText(int index) const override;
    void setColumnText(int index, const QString& text) override;
    void showSlotText(int index, int slot, const QString& text) override;
    void editColumnText(int index, const QString& text) override;
    void beginNewHistories() override;
    void selectColumnText(int index) override;
    void clearColumnSelection(int index) override;
    void selectColumnPart(int index, qsizetype start, qsizetype length) override;
    void focusColumn(int index) override;
    void setColumnLeft(int index, float twips) override;
    void setColumnWidth(int index, float twips) override;
    void showNotePicture(int note) override;
    void showMemoGroupPicture(int group) override;
    void showOnTopPicture(bool onTop) override;
    QString applicationFolder() const override { return appFolder; }
    void stopStartupTimer() override;
    void startRecoveryTimer() override;
    std::optional<QString> askForOpenFile(const QList<FileFilter>& filters, int preselected,
                                          const QString& startFolder) override;
    std::optional<QString> askForSaveFile(const QList<FileFilter>& filters, int preselected,
                                          const QString& startFolder) override;
    void setStaysOnTop(bool onTop, const QRect& outer) override;
    void showWarning(const QString& message) override;
    bool askToSaveAnyway(const QString& question) override;
    void showFoundCount(int snippets) override;

    // The user's side of a column: typing replaces its text as the box would.
    void type(int index, const QString& text) { columns[index].text = text; }
    // The same, told to the logic as the real box tells it.
    void edit(int index, const QString& text) {
        type(index, text);
        events->rtbText_Change(index);
    }
    // The recovery timer's tick, when it runs.
    void recoveryTick();

    EventHandlers* events = nullptr;
    double left = 0, top = 0, width = 13725, height = 720;
    bool minimized = false;
    // false: a window the compositor places, as on Wayland; `left` and `top`
    // are then what the window reports, and setting them moves nothing.
    bool placeKnown = true;
    double frame = 0;  // the frame's part of the height, twips; 0: not known
    QList<QRect> screens{QRect(0, 0, 1600, 900)};  // in pixels, as the tests' X server
    bool visible = false;
    bool shownByStackingRequest = false;  // visible already when start-up showed it
    std::array<Column, kColumnCount> columns;
    int focused = -1;
    int newHistories = 0;  // how often every slot began a new undo history
    int notePicture = 0;
    int memoGroupPicture = 0;
    bool onTopPicture = true;
    bool timerRunning = true;
    bool recoveryTimerRunning = false;
    // What the next open or save dialog answers; nobody answering is a cancel.
    std::deque<std::optional<QString>> openAnswers, saveAnswers;
    std::vector<FileRequest> fileRequests;
    std::vector<StackingRequest> stackingRequests;
    QStringList warnings;
    QStringList questions;        // every question asked before a save
    std::deque<bool> saveAnyway;  // the answers; nobody answering is a cancel
    QList<int> foundCounts;       // each count the find line was given
    QString appFolder = QStringLiteral("/nonexistent-norbea-folder");
    std::set<Call> refuse;       // operations to refuse, e.g. WindowOp::SetWindowTop
    std::set<Call> outOfMemory;  // operations that run out of memory
    QStringList calls;           // every operation, in order
    int resizeDepth = 0, maxResizeDepth = 0, resizeRuns = 0;

    bool onTop() const { return !stackingRequests.empty() && stackingRequests.back().onTop; }

private:
    void check(const Call& call);
    void sizeChanged();
    std::optional<QString> ask(FileRequest request);
};
