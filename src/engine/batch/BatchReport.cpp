/*
 * Turns the result of each document into one line of a JSON Lines or CSV report. Lines are
 * formatted as results are added and kept by task index, so results may arrive in any order while
 * the text follows the order of the tasks. The file is written only when asked for, from the lines
 * held by then.
 */
#include <parsetta/Report.h>

#include <parsetta/Files.h>
#include <parsetta/ReportRecord.h>
#include <parsetta/Text.h>

namespace parsetta {
namespace {

// The outcome of a document that was up to date, which no conversion had.
constexpr std::string_view UpToDateName = "UP_TO_DATE";

TReportRecord RecordOf(const TDocumentTask& task, const TDocumentResult& result) {
    TReportRecord record;
    if (result.UpToDate) {
        record.Document = task.Document;
        record.Output = task.OutFile;
        record.Outcome = UpToDateName;
    } else if (!result.Ran) {
        // A document whose output an earlier one writes is refused as replacing an input.
        record = ConflictRecord(task.Document, task.OutFile, task.ConflictsWith);
    } else {
        record =
            ReportRecordFor(task.Document, result.Job.Outcome, result.Job.CutShort, result.Detail);
    }
    // Byte counts exist only for finished output, so a failed document gets no output name here;
    // "-" stands for standard output.
    if (!result.UpToDate && result.OutputBytes) {
        record.Output = task.Output == TOutputKind::StandardOutput ? "-" : task.OutFile;
    }
    record.InputBytes = result.DocumentBytes;
    record.OutputBytes = result.OutputBytes;
    return record;
}

} // namespace

// Case is ignored, so "RUN.JSON" gives JSON Lines too; any other ending gives none.
std::optional<TReportFormat> ReportFormatFor(std::string_view path) {
    if (EndsWithIgnoringCase(path, ".jsonl") || EndsWithIgnoringCase(path, ".json")) {
        return TReportFormat::JsonLines;
    }
    if (EndsWithIgnoringCase(path, ".csv")) {
        return TReportFormat::Csv;
    }
    return std::nullopt;
}

TBatchReport::TBatchReport(TReportFormat format, std::size_t documents)
    : Format(format), Records(documents) {}

// `index` must be below the count given at construction; adding the same index again replaces its
// line.
void TBatchReport::Add(std::size_t index, const TDocumentTask& task,
                       const TDocumentResult& result) {
    const TReportRecord record = RecordOf(task, result);
    Records[index] =
        Format == TReportFormat::JsonLines ? ReportJsonLine(record) : ReportCsvLine(record);
}

// Documents without a result are skipped: with only 0 and 2 of three added, their two lines follow
// each other. An empty CSV report still has its header.
std::string TBatchReport::Text() const {
    std::string text = Format == TReportFormat::Csv ? ReportCsvHeader() : std::string();
    for (const std::optional<std::string>& record : Records) {
        if (record) {
            text += *record;
        }
    }
    return text;
}

bool TBatchReport::Write(const std::string& path) const {
    return ReplaceFile(path, Text());
}

} // namespace parsetta
