#include "JobStatus.h"

#include <parsetta/Outcome.h>
#include <parsetta/Text.h>

QString JobStatusText(std::string_view status, const QString& documentName) {
    if (status == parsetta::StatusText(parsetta::TOutcome::Done)) {
        return QStringLiteral("Job done!\n") + documentName + QStringLiteral(" converted.");
    }
    const std::string_view trimmed = parsetta::TrimText(status);
    return QString::fromLatin1(trimmed.data(), static_cast<qsizetype>(trimmed.size()))
        .replace(QLatin1String("\r\n"), QLatin1String("\n"));
}
