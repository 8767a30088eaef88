// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/toolkit.h"

class QWidget;

// One of the strip's two file dialogs: the desktop's own where Qt's platform
// theme offers one (GTK, KDE, the desktop portal), else Qt's. In Qt's an
// entry's patterns decide what it lists ("*" lists names without a dot too);
// a desktop's dialog lists what the patterns in the labels say, so those are
// made the entries' own (name_filters.h). Each keeps its last file for the
// run, preselected when it lies in the folder the dialog opens in.
class FileDialog {
public:
    enum class Mode { Open, Save };

    FileDialog(QWidget* parent, Mode mode) : parent_(parent), mode_(mode) {}

    // Modal, opening in `startFolder`. The chosen file with the platform's
    // separators, or nothing when the user cancelled; `preselected` (from 0)
    // is the entry shown first.
    std::optional<QString> ask(const QList<FileFilter>& filters, int preselected,
                               const QString& startFolder);

private:
    QWidget* parent_;
    Mode mode_;
    QString fileName_;
};
