#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <memory>

// One of the strip's two file dialogs. It keeps its own last file name for
// the run; the filter comes as label|pattern pairs joined by '|'.
class FileDialog {
public:
    enum class Mode { Open, Save };

    explicit FileDialog(QWidget* parent) : parent_(parent) {}

    void setFilter(const QString& filter);
    void setFilterIndex(int oneBased) { filterIndex_ = oneBased; }
    // Modal. False when cancelled; the file name then stays as it was.
    bool show(Mode mode);
    QString fileName() const { return fileName_; }

    // One entry of the list: the label the user sees and the patterns the
    // dialog matches, where "*.*" means every file, also one without a dot.
    struct Entry {
        QString label;
        QStringList patterns;
    };
    static QList<Entry> parseFilter(const QString& filter);
    // The dialog while it is shown, for the tests that drive it.
    static QFileDialog* current() { return current_; }

private:
    QWidget* parent_;
    QList<Entry> entries_;
    int filterIndex_ = 1;
    QString fileName_;
    QString directory_;
    static QFileDialog* current_;
};
