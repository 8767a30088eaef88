// SPDX-License-Identifier: MIT
#pragma once

#include <QTimer>
#include <array>
#include <memory>
#include <optional>

#include "core/toolkit.h"
#include "qt/file_dialog.h"
#include "qt/main_window.h"

class EventHandlers;

// The Qt Widgets toolkit: the strip window, its start-up timer and its two
// file dialogs, driven by the logic through the Toolkit operations. Twips
// convert at a fixed 15 to a device-independent pixel.
class QtToolkit final : public Toolkit {
public:
    // The settings file and the recovery file are looked for beside the
    // executable, or in `applicationFolder` when one is given (a test's own).
    explicit QtToolkit(QString applicationFolder = QString());
    ~QtToolkit() override;

    // Start-up: Form_Load, then show and activate the window with column 0
    // focused; the timer's first tick comes from the event loop after that.
    void start(EventHandlers& events);

    MainWindow& window() { return *window_; }
    QTimer& startupTimer() { return timer_; }
    QTimer& recoveryTimer() { return recoveryTimer_; }

    double windowLeft() const override;
    double windowTop() const override;
    double windowWidth() const override;
    double windowHeight() const override;
    void setWindowLeft(double twips) override;
    void setWindowTop(double twips) override;
    void setWindowWidth(double twips) override;
    void setWindowHeight(double twips) override;
    QList<QRect> screenAreas() const override;
    bool placeIsKnown() const override;
    double frameHeight() const override;

    QString columnText(int index) const override;
    SnapshotPtr columnSnapshot(int index) const override;
    void setColumnText(int index, const QString& text) override;
    void showSlotText(int index, int slot, const QString& text) override;
    void editColumnText(int index, const QString& text) override;
    void beginNewHistories() override;
    void selectColumnText(int index) override;
    void clearColumnSelection(int index) override;
    void focusColumn(int index) override;
    void setColumnLeft(int index, float twips) override;
    void setColumnWidth(int index, float twips) override;

    void showNotePicture(int note) override;
    void showMemoGroupPicture(int group) override;
    void showOnTopPicture(bool onTop) override;

    QString applicationFolder() const override;
    void stopStartupTimer() override;
    void startRecoveryTimer() override;
    std::optional<QString> askForOpenFile(const QList<FileFilter>& filters, int preselected,
                                          const QString& startFolder) override;
    std::optional<QString> askForSaveFile(const QList<FileFilter>& filters, int preselected,
                                          const QString& startFolder) override;
    void setStaysOnTop(bool onTop, const QRect& outer) override;
    void showWarning(const QString& message) override;
    bool askToSaveAnyway(const QString& question) override;
    void selectColumnPart(int index, qsizetype start, qsizetype length) override;
    void showFoundCount(int snippets) override;

private:
    ColumnBox* box(int index) const;
    void changeOuter(const QRect& outer, bool placeAsked = false);
    void fitOnScreen();
    enum class Edge { Left, Top, Width, Height };
    void changeOuterPart(Edge edge, void (QRect::*set)(int), double twips);
    double inTwips(Edge edge, int pixels) const;
    void placeColumn(int index, float left, float width);
    void setStackingFlag(bool onTop);

    QString applicationFolder_;
    std::unique_ptr<MainWindow> window_;
    EventHandlers* events_ = nullptr;
    QTimer timer_;
    QTimer recoveryTimer_;            // single shot: ticks only after an edit
    bool settingColumnText_ = false;  // a change now is the logic's, not the user's
    FileDialog openDialog_;
    FileDialog saveDialog_;
    struct ColumnTwips {
        float left, width;
    };
    std::array<ColumnTwips, kColumnCount> columnTwips_{};
    // The last Left, Top, Width and Height set, in twips.
    std::array<std::optional<double>, 4> setTwips_{};
};
