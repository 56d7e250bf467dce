// One document's record in the report of a batch, and its line as JSON Lines or as CSV: the
// same for the report files of trd2html and Python and for the report in the page's zip.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Outcome.h"

namespace parsetta {

// The fields of a record, in the order of a report's columns (see TBatchReport for what each
// holds). None is null in JSON and empty in CSV.
struct TReportRecord {
    std::string Document;
    std::optional<std::string> Output;
    std::string Outcome;
    std::optional<std::string> Status;
    bool CutShort = false;
    std::string Detail;
    std::optional<std::uint64_t> InputBytes;
    std::optional<std::uint64_t> OutputBytes;
};

// The record of a document whose job ended in `outcome`: its name and status text, and nothing
// known yet of its output or its sizes.
TReportRecord ReportRecordFor(std::string document, TOutcome outcome, bool cutShort,
                              std::string detail);

// The record of a document not converted because an earlier one, `earlier`, has its output.
TReportRecord ConflictRecord(std::string document, const std::string& output,
                             const std::string& earlier);

// The record as one line of JSON Lines, "\n" included.
std::string ReportJsonLine(const TReportRecord& record);
// The record as one row of CSV, CR LF included; `ReportCsvHeader` is the row of the columns.
std::string ReportCsvLine(const TReportRecord& record);
std::string ReportCsvHeader();

} // namespace parsetta
