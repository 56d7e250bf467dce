// The Qt binding of the open-file dialog (OpenDialog.h).
#pragma once

#include <QStringList>
#include <string>

// A dialog's `Filter` as the name filters of a Qt file dialog: each description keeps its text
// and its pattern becomes one that ignores letter case ("*.TRD" matches "a.trd" and "a.Trd").
QStringList QtNameFilters(const std::string& filter);
