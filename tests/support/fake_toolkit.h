#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <deque>
#include <map>
#include <vector>

#include "core/form_events.h"
#include "core/toolkit.h"

// A toolkit for the logic tests: keeps geometry, texts, selections, pictures
// and the calls made; runs Form_Resize inside a size change as the real
// toolkit does; refuses what a real window refuses (a minimized window's
// size, a negative width) and whatever a test names in `refuse`.
class FakeToolkit : public Toolkit {
public:
    struct Column {
        QString text;
        int32_t selStart = 0;
        int32_t selLength = 0;
        int16_t clickProperty = -1;
        float left = 0;
        float width = 0;
    };
    struct DialogState {
        QString filter;
        int filterIndex = 0;
        QString fileName;
        int shown = 0;
    };
    // What the next showOpen/showSave of a dialog does.
    struct DialogAnswer {
        bool accepted = true;
        QString fileName;
    };
    struct WindowPosCall {
        uintptr_t handle;
        int insertAfter, x, y, cx, cy;
        unsigned flags;
    };

    FakeToolkit();

    // Start-up as the real toolkit runs it: Form_Load, show and focus column 0.
    void start(FormEvents& events);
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
    uintptr_t windowHandle() const override { return 0x4242; }
    QString applicationFolder() const override { return appFolder; }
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

    // The user's side of a column: typing replaces its text as the box would.
    void type(int index, const QString& text) { columns[index].text = text; }

    FormEvents* events = nullptr;
    double left = 0, top = 0, width = 13725, height = 720;
    bool minimized = false;
    std::array<Column, kColumnCount> columns;
    int focused = -1;
    std::map<Button, PictureRef> pictures;
    int timerInterval = 10;
    std::map<Dialog, DialogState> dialogs;
    std::map<Dialog, std::deque<DialogAnswer>> dialogAnswers;
    std::vector<WindowPosCall> windowPosCalls;
    QStringList warnings;
    QString appFolder = QStringLiteral("/nonexistent-norbea-folder");
    QSet<QString> refuse;       // names of operations to refuse, e.g. "setWindowTop"
    QSet<QString> outOfMemory;  // names of operations that run out of memory
    QStringList calls;          // every operation, in order
    int resizeDepth = 0, maxResizeDepth = 0, resizeRuns = 0;

private:
    void check(const QString& op);
    void sizeChanged();
    bool showDialog(Dialog dialog);
};
