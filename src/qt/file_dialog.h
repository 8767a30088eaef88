#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/toolkit.h"

class QWidget;

// One of the strip's two file dialogs, Qt's own (not the desktop's), so that
// an entry's patterns decide what it lists: "*" lists names without a dot
// too. Each keeps its folder and its last file for the run.
class FileDialog {
public:
    enum class Mode { Open, Save };

    FileDialog(QWidget* parent, Mode mode) : parent_(parent), mode_(mode) {}

    // Modal. The chosen file with the platform's separators, or nothing when
    // the user cancelled; `preselected` (from 0) is the entry shown first.
    std::optional<QString> ask(const QList<FileFilter>& filters, int preselected);

private:
    QWidget* parent_;
    Mode mode_;
    QString fileName_;
    QString directory_;
};
