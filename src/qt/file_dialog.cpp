#include "qt/file_dialog.h"

#include <QFileInfo>
#include <QFileSystemModel>

QFileDialog* FileDialog::current_ = nullptr;

QList<FileDialog::Entry> FileDialog::parseFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QList<Entry> entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        entries.append({parts[i], patterns});
    }
    return entries;
}

void FileDialog::setFilter(const QString& filter) {
    entries_ = parseFilter(filter);
}

bool FileDialog::show(Mode mode) {
    QFileDialog dialog(parent_);
    // Qt's own dialog on every desktop, so that "*.*" lists every file.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode == Mode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(mode == Mode::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);

    // Each entry shows its own label; the patterns matched may be wider.
    QStringList labels;
    for (const Entry& e : entries_) labels << e.label;
    dialog.setNameFilters(labels);
    // The dialog would match the patterns it reads from the label; the
    // entry's own patterns replace them whenever an entry is chosen.
    auto applyPatterns = [&](const QString& label) {
        const int i = labels.indexOf(label);
        if (auto* model = dialog.findChild<QFileSystemModel*>(); model && i >= 0)
            model->setNameFilters(entries_[i].patterns);
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, applyPatterns);
    if (filterIndex_ >= 1 && filterIndex_ <= labels.size()) {
        dialog.selectNameFilter(labels[filterIndex_ - 1]);
        applyPatterns(labels[filterIndex_ - 1]);
    }
    if (!directory_.isEmpty())
        dialog.setDirectory(directory_);
    if (!fileName_.isEmpty())
        dialog.selectFile(fileName_);

    current_ = &dialog;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    current_ = nullptr;
    directory_ = dialog.directory().absolutePath();
    if (!accepted)
        return false;
    const QStringList files = dialog.selectedFiles();
    fileName_ = files.isEmpty() ? QString() : QDir::toNativeSeparators(files.first());
    return true;
}
