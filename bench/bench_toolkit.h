// SPDX-License-Identifier: MIT
#pragma once

#include <array>

#include "core/toolkit.h"

// The least a toolkit must do for the memo file commands to run in a
// benchmark: keep the column texts and answer each dialog with one name.
class BenchToolkit final : public Toolkit {
public:
    // Both file dialogs answer with this name, so it has to be set before a command that asks for
    // one.
    QString fileName;
    // Reached through at(), so an index outside 0 to kColumnCount - 1, a negative one included,
    // throws std::out_of_range.
    std::array<QString, kColumnCount> columns;

    double windowLeft() const override { return 0; }
    double windowTop() const override { return 0; }
    double windowWidth() const override { return 13725; }
    double windowHeight() const override { return 720; }
    // The four setters drop their values, so the getters above report the same geometry throughout
    // a run.
    void setWindowLeft(double) override {}
    void setWindowTop(double) override {}
    void setWindowWidth(double) override {}
    void setWindowHeight(double) override {}
    QList<QRect> screenAreas() const override { return {}; }
    QString columnText(int index) const override { return columns.at(index); }
    void setColumnText(int index, const QString& text) override { columns.at(index) = text; }
    // The unnamed second argument is ignored: this, setColumnText and editColumnText all overwrite
    // the same entry, and columnText returns the last text written.
    void showSlotText(int index, int, const QString& text) override { columns.at(index) = text; }
    void editColumnText(int index, const QString& text) override { columns.at(index) = text; }
    void beginNewHistories() override {}
    void selectColumnText(int) override {}
    void clearColumnSelection(int) override {}
    void focusColumn(int) override {}
    void setColumnLeft(int, float) override {}
    void setColumnWidth(int, float) override {}
    void showNotePicture(int) override {}
    void showMemoGroupPicture(int) override {}
    void showOnTopPicture(bool) override {}
    QString applicationFolder() const override { return {}; }
    void stopStartupTimer() override {}
    void startRecoveryTimer() override {}
    // The optional holds a value even when fileName is empty, so a caller never gets std::nullopt
    // from either dialog.
    std::optional<QString> askForOpenFile(const QList<FileFilter>&, int, const QString&) override {
        return fileName;
    }
    std::optional<QString> askForSaveFile(const QList<FileFilter>&, int, const QString&) override {
        return fileName;
    }
    void setStaysOnTop(bool, const QRect&) override {}
    // Messages are appended with no separator and nothing here clears them, so one warning keeps
    // the string non-empty for all later runs.
    void showWarning(const QString& message) override { warnings += message; }
    bool askToSaveAnyway(const QString&) override { return true; }
    void selectColumnPart(int, qsizetype, qsizetype) override {}
    void showFoundCount(int) override {}

    QString warnings;
};
