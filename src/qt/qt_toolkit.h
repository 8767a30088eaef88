#pragma once

#include <QTimer>
#include <array>
#include <map>
#include <memory>

#include "core/toolkit.h"
#include "qt/file_dialog.h"
#include "qt/strip_window.h"

class FormEvents;

// The Qt Widgets toolkit: the strip window, its start-up timer and its two
// file dialogs, driven by the logic through the Toolkit operations. Twips
// convert at a fixed 15 to a device-independent pixel.
class QtToolkit final : public Toolkit {
public:
    QtToolkit();
    ~QtToolkit() override;

    // Start-up: Form_Load, then show and activate the window with column 0
    // focused; the timer's first tick comes from the event loop after that.
    void start(FormEvents& events);

    StripWindow& window() { return *window_; }
    QTimer& startupTimer() { return timer_; }

    double windowLeft() const override;
    double windowTop() const override;
    double windowWidth() const override;
    double windowHeight() const override;
    void setWindowLeft(double twips) override;
    void setWindowTop(double twips) override;
    void setWindowWidth(double twips) override;
    void setWindowHeight(double twips) override;
    uintptr_t windowHandle() const override;
    QString applicationFolder() const override;

    QString columnText(int index) const override;
    void setColumnText(int index, const QString& text) override;
    void setColumnSelStart(int index, int32_t start) override;
    void setColumnSelLength(int index, int32_t length) override;
    void setColumnClickProperty(int index, int16_t value) override;
    void focusColumn(int index) override;
    void setColumnLeft(int index, float twips) override;
    void setColumnWidth(int index, float twips) override;

    void setButtonPicture(Button button, PictureRef picture) override;
    void setTimerInterval(int milliseconds) override;

    void setDialogFilter(Dialog dialog, const QString& filter) override;
    void setDialogFilterIndex(Dialog dialog, int index) override;
    bool showOpen(Dialog dialog) override;
    bool showSave(Dialog dialog) override;
    QString dialogFileName(Dialog dialog) const override;

    void setWindowPos(uintptr_t handle, int insertAfter, int x, int y, int cx, int cy,
                      unsigned flags) override;
    void showWarning(const QString& message) override;

private:
    ColumnBox* box(int index) const;
    void changeOuter(const QRect& outer);
    void changeOuterPart(void (QRect::*set)(int), double twips);
    void placeColumn(int index, float left, float width);
    void setStaysOnTop(bool onTop);

    std::unique_ptr<StripWindow> window_;
    FormEvents* events_ = nullptr;
    QTimer timer_;
    std::map<Dialog, std::unique_ptr<FileDialog>> dialogs_;
    struct ColumnTwips {
        float left, width;
    };
    std::array<ColumnTwips, kColumnCount> columnTwips_{};
};
