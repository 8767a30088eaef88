#include "qt/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>

std::optional<QString> FileDialog::ask(const QList<FileFilter>& filters, int preselected) {
    QFileDialog dialog(parent_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const bool save = mode_ == Mode::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);

    // Each entry shows its own label; the patterns matched may be wider.
    QStringList labels;
    for (const FileFilter& f : filters) labels << f.label;
    dialog.setNameFilters(labels);
    // The dialog would match the patterns it reads from the label; the
    // entry's own patterns replace them whenever an entry is chosen.
    auto applyPatterns = [&](const QString& label) {
        const qsizetype i = labels.indexOf(label);
        if (auto* model = dialog.findChild<QFileSystemModel*>(); model && i >= 0)
            model->setNameFilters(filters[i].patterns);
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, applyPatterns);
    if (preselected >= 0 && preselected < labels.size()) {
        dialog.selectNameFilter(labels[preselected]);
        applyPatterns(labels[preselected]);
    }
    if (!directory_.isEmpty())
        dialog.setDirectory(directory_);
    if (!fileName_.isEmpty())
        dialog.selectFile(fileName_);

    const bool accepted = dialog.exec() == QDialog::Accepted;
    directory_ = dialog.directory().absolutePath();
    if (!accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    fileName_ = files.isEmpty() ? QString() : QDir::toNativeSeparators(files.first());
    return fileName_;
}
