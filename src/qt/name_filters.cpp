// SPDX-License-Identifier: MIT
#include "qt/name_filters.h"

namespace {

// A label "name (p1 p2)" cut into its name and the patterns in its brackets;
// a label without brackets at its end is all name.
struct LabelParts {
    QString name;
    QStringList patterns;
};

LabelParts cutLabel(const QString& label) {
    const QString trimmed = label.trimmed();
    const qsizetype open = trimmed.lastIndexOf(u'(');
    if (open < 0 || !trimmed.endsWith(u')'))
        return {trimmed, {}};
    const QString inside = trimmed.mid(open + 1, trimmed.size() - open - 2);
    return {trimmed.left(open).trimmed(), inside.split(u' ', Qt::SkipEmptyParts)};
}

}  // namespace

QString platformNameFilter(const FileFilter& filter) {
    const LabelParts parts = cutLabel(filter.label);
    if (parts.patterns == filter.patterns)
        return filter.label;
    const QString patterns = u'(' + filter.patterns.join(u' ') + u')';
    return parts.name.isEmpty() ? patterns : parts.name + u' ' + patterns;
}

QStringList platformNameFilters(const QList<FileFilter>& filters) {
    QStringList result;
    for (const FileFilter& f : filters) result << platformNameFilter(f);
    return result;
}
