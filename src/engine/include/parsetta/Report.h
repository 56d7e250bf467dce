// The record of a batch that a front end keeps on request: one line per document, in the order
// of the plan, as JSON Lines or as CSV.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Batch.h"

namespace parsetta {

enum class TReportFormat {
    // One JSON object per line.
    JsonLines,
    // RFC 4180: a header row, CR LF line ends, fields quoted where they must be.
    Csv,
};

// The format that the report file's name asks for: ".jsonl" and ".json" JSON Lines, ".csv"
// CSV, in any letter case; none for any other name.
std::optional<TReportFormat> ReportFormatFor(std::string_view path);

// The report of one batch, filled as its documents finish, in any order.
//
// Each record holds the fields `document`, `output` (where the output is, when it is in place:
// the file's name, "-" for standard output; null or empty otherwise), `outcome` (the outcome's
// name, "DONE"; "UP_TO_DATE" for a document not converted because its output was up to date,
// which has no status), `status` (its status text byte for byte, CR LF and all), `cut_short`,
// `detail` (what trd2html says in parentheses after the status, or for a document whose output
// an earlier one writes "OUT is already the output of DOC"), `input_bytes` (the document's size
// when it was read) and `output_bytes` (the output's when it is in place), null or empty when
// unknown. Text is UTF-8: in JSON each byte of a name that is not part of a UTF-8 character is
// written as the escape "\udcXX" of that byte (as Python's "surrogateescape" reads it back, so
// that the name's bytes can be had again), in CSV as U+FFFD.
class TBatchReport {
public:
    TBatchReport(TReportFormat format, std::size_t documents);

    void Add(std::size_t index, const TDocumentTask& task, const TDocumentResult& result);
    // The whole report, the documents in the order of the plan (those never finished left out).
    std::string Text() const;
    // Writes the report to `path` as pages are written: replaced whole or not at all. False
    // when it could not be.
    bool Write(const std::string& path) const;

private:
    TReportFormat Format;
    std::vector<std::optional<std::string>> Records;
};

} // namespace parsetta
