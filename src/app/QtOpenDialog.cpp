/*
 * Runs a modal open-file dialog set up from the owner's fields, and writes the chosen path and
 * filter back only when the user confirms. The filter text is a list of description and pattern
 * pairs split at '|', and a pair's place in it is the filter index, counted from 1.
 */
#include "QtOpenDialog.h"

#include <QFileDialog>

#include "OpenDialog.h"
#include "PathBytes.h"
#include "QtControls.h"
#include "QtText.h"

namespace {
// "*.TRD" as "*.[tT][rR][dD]": names on this system are case-sensitive, documents are not.
QString CaseBlindPattern(const QString& pattern) {
    QString blind;
    for (const QChar c : pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper()) {
            blind += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        } else {
            blind += c;
        }
    }
    return blind;
}
} // namespace

QStringList QtNameFilters(const std::string& filter) {
    const QStringList items = FromBytes(filter).split(QLatin1Char('|'));
    QStringList filters;
    // An unpaired last item is left out: "A|*.a|B" gives one filter.
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        // The dialog hides the last parenthesised group, so the user sees the description.
        filters << items[i] + QStringLiteral(" (") + CaseBlindPattern(items[i + 1]) +
                       QLatin1Char(')');
    }
    return filters;
}

bool TOpenDialog::RunNative() {
    QFileDialog dialog(Owner.Native());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!InitialDir.empty()) {
        dialog.setDirectory(FromBytes(InitialDir));
    }
    if (!FileName.empty()) {
        dialog.selectFile(FromBytes(SplitPath(FileName).Name));
    }
    const QStringList filters = QtNameFilters(Filter);
    dialog.setNameFilters(filters);
    // An index outside the list falls back to the first filter, and an empty list to an empty
    // string.
    dialog.selectNameFilter(filters.value(FilterIndex - 1, filters.value(0)));

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    FileName = ToBytes(dialog.selectedFiles().constFirst());
    FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}
