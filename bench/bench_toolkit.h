#pragma once

#include <array>

#include "core/toolkit.h"

// The least a toolkit must do for the memo file commands to run in a
// benchmark: keep the column texts and answer each dialog with one name.
class BenchToolkit final : public Toolkit {
public:
    QString fileName;
    std::array<QString, kColumnCount> columns;

    double windowLeft() const override { return 0; }
    double windowTop() const override { return 0; }
    double windowWidth() const override { return 13725; }
    double windowHeight() const override { return 720; }
    void setWindowLeft(double) override {}
    void setWindowTop(double) override {}
    void setWindowWidth(double) override {}
    void setWindowHeight(double) override {}
    uintptr_t windowHandle() const override { return 0; }
    QString applicationFolder() const override { return {}; }
    QString columnText(int index) const override { return columns.at(index); }
    void setColumnText(int index, const QString& text) override { columns.at(index) = text; }
    void setColumnSelStart(int, int32_t) override {}
    void setColumnSelLength(int, int32_t) override {}
    void setColumnClickProperty(int, int16_t) override {}
    void focusColumn(int) override {}
    void setColumnLeft(int, float) override {}
    void setColumnWidth(int, float) override {}
    void setButtonPicture(Button, PictureRef) override {}
    void setTimerInterval(int) override {}
    void setDialogFilter(Dialog, const QString&) override {}
    void setDialogFilterIndex(Dialog, int) override {}
    bool showOpen(Dialog) override { return true; }
    bool showSave(Dialog) override { return true; }
    QString dialogFileName(Dialog) const override { return fileName; }
    void setWindowPos(uintptr_t, int, int, int, int, int, unsigned) override {}
    void showWarning(const QString& message) override { warnings += message; }

    QString warnings;
};
