/*
 * Builds the record of one conversion and writes it as a JSON line or a CSV row. Both writers go
 * through `ValuesOf`, which lays the record out in the order of `Fields`, so objects, rows and the
 * header agree on names and order. A missing value is `null` in JSON but an empty field in CSV.
 * Bytes that are not UTF-8 stay recoverable in JSON, while CSV replaces them.
 */
#include <parsetta/ReportRecord.h>

#include <parsetta/Text.h>

#include <cstdio>
#include <utility>

namespace parsetta {
namespace {

// The order is shared by position with `ValuesOf` and `IsText`: a name moved here alone still
// compiles but labels another field's value.
constexpr const char* Fields[] = {"document",  "output", "outcome",     "status",
                                  "cut_short", "detail", "input_bytes", "output_bytes"};

// One field's value before it is written in a format; none is null.
using TValue = std::optional<std::string>;

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = byte < 0x80 ? 1 : Utf8SequenceAt(text, at);
        char escape[8];
        if (length == 0) {
            // Not UTF-8: the byte as Python's surrogateescape holds it.
            std::snprintf(escape, sizeof escape, "\\udc%02x", byte);
            out += escape;
            // Only one byte is skipped, so the next is tried as the start of a character of its
            // own.
            ++at;
            continue;
        }
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte == '\r' || byte == '\n' || byte == '\t') {
            out += byte == '\r' ? "\\r" : byte == '\n' ? "\\n" : "\\t";
        } else if (byte < 0x20) {
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += text.substr(at, length);
        }
        at += length;
    }
    out += '"';
}

// `text` as valid UTF-8: each byte that is not part of a character as U+FFFD.
std::string ValidUtf8(std::string_view text) {
    std::string valid;
    // Only a starting size: each replaced byte grows to three.
    valid.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = byte < 0x80 ? 1 : Utf8SequenceAt(text, at);
        if (length == 0) {
            valid += "\xEF\xBF\xBD";
            ++at;
        } else {
            valid += text.substr(at, length);
            at += length;
        }
    }
    return valid;
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a"b becomes "a""b".
void AppendCsvField(std::string& out, std::string_view text) {
    const std::string valid = ValidUtf8(text);
    if (valid.find_first_of(",\"\r\n") == std::string::npos) {
        out += valid;
        return;
    }
    out += '"';
    for (const char c : valid) {
        out += c == '"' ? "\"\"" : std::string(1, c);
    }
    out += '"';
}

// An unknown count stays empty, which keeps it apart from a count of 0.
TValue Number(const std::optional<std::uint64_t>& bytes) {
    return bytes ? TValue(std::to_string(*bytes)) : std::nullopt;
}

// The values of `Fields` for one record; the strings among them are the text ones.
struct TValues {
    TValue Values[std::size(Fields)];
    // False marks values that are JSON literals already (a boolean, numbers) and go out without
    // quotes.
    bool IsText[std::size(Fields)] = {true, true, true, true, false, true, false, false};
};

TValues ValuesOf(const TReportRecord& record) {
    return {{record.Document, record.Output, record.Outcome, record.Status,
             std::string(record.CutShort ? "true" : "false"), record.Detail,
             Number(record.InputBytes), Number(record.OutputBytes)}};
}

} // namespace

// Sets neither the output nor the byte counts; a caller that knows them fills them in afterwards.
TReportRecord ReportRecordFor(std::string document, TOutcome outcome, bool cutShort,
                              std::string detail) {
    TReportRecord record;
    record.Document = std::move(document);
    record.Outcome = OutcomeName(outcome);
    record.Status = std::string(StatusText(outcome));
    record.CutShort = cutShort;
    record.Detail = std::move(detail);
    return record;
}

// The contested output is named only in the detail, not in the record's output field.
TReportRecord ConflictRecord(std::string document, const std::string& output,
                             const std::string& earlier) {
    return ReportRecordFor(std::move(document), TOutcome::ReplacesInput, false,
                           output + " is already the output of " + earlier);
}

// Line breaks inside values are escaped, so a record takes exactly one line.
std::string ReportJsonLine(const TReportRecord& record) {
    const TValues values = ValuesOf(record);
    std::string line = "{";
    for (std::size_t i = 0; i < std::size(Fields); ++i) {
        line += i == 0 ? "\"" : ", \"";
        line += Fields[i];
        line += "\": ";
        const TValue& value = values.Values[i];
        // Tested before the kind of value, since both other branches dereference it.
        if (!value) {
            line += "null";
        } else if (values.IsText[i]) {
            AppendJsonString(line, *value);
        } else {
            line += *value;
        }
    }
    return line + "}\n";
}

std::string ReportCsvLine(const TReportRecord& record) {
    const TValues values = ValuesOf(record);
    std::string line;
    for (std::size_t i = 0; i < std::size(Fields); ++i) {
        line += i == 0 ? "" : ",";
        AppendCsvField(line, values.Values[i].value_or(""));
    }
    return line + "\r\n";
}

std::string ReportCsvHeader() {
    std::string line;
    for (std::size_t i = 0; i < std::size(Fields); ++i) {
        line += i == 0 ? "" : ",";
        line += Fields[i];
    }
    return line + "\r\n";
}

} // namespace parsetta
