// SPDX-License-Identifier: MIT
#include "qt/file_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLayout>

#include "qt/name_filters.h"

namespace {

QStringList labelsOf(const QList<FileFilter>& filters) {
    QStringList labels;
    for (const FileFilter& f : filters) labels << f.label;
    return labels;
}

}  // namespace

std::optional<QString> FileDialog::ask(const QList<FileFilter>& filters, int preselected,
                                       const QString& startFolder) {
    QFileDialog dialog(parent_);
    // A dialog that the platform theme shows for Qt builds none of Qt's own
    // widgets, so it has no layout (as QFileDialog documents); Qt decides
    // this when the dialog is made, from the theme and from
    // Qt::AA_DontUseNativeDialogs.
    const bool platformDialog = dialog.layout() == nullptr;
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const bool save = mode_ == Mode::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt's own dialog titles itself for its mode, but a platform's dialog
    // (GTK's, the portal's) shows only the title it is given: each gets the
    // one Qt's dialog shows, from Qt's catalogue in the user's language.
    dialog.setWindowTitle(save ? QCoreApplication::translate("QFileDialog", "Save As")
                               : QCoreApplication::translate("QFileDialog", "Open"));

    const QStringList labels = platformDialog ? platformNameFilters(filters) : labelsOf(filters);
    dialog.setNameFilters(labels);
    // Qt's dialog shows each entry's own label and would match the patterns
    // it reads from it; the entry's own patterns replace them whenever an
    // entry is chosen.
    auto applyPatterns = [&](const QString& label) {
        const qsizetype i = labels.indexOf(label);
        if (auto* model = dialog.findChild<QFileSystemModel*>(); model && i >= 0)
            model->setNameFilters(filters[i].patterns);
    };
    if (!platformDialog)
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, applyPatterns);
    if (preselected >= 0 && preselected < labels.size()) {
        dialog.selectNameFilter(labels[preselected]);
        if (!platformDialog)
            applyPatterns(labels[preselected]);
    }
    dialog.setDirectory(startFolder);
    if (!fileName_.isEmpty() && QFileInfo(fileName_).dir() == QDir(startFolder))
        dialog.selectFile(fileName_);

    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (!accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    fileName_ = files.isEmpty() ? QString() : QDir::toNativeSeparators(files.first());
    return fileName_;
}
