#include <parsetta/Report.h>

#include <parsetta/Files.h>
#include <parsetta/Outcome.h>
#include <parsetta/Text.h>

#include <cstdio>

namespace parsetta {
namespace {

constexpr const char* Fields[] = {"document",  "output", "outcome",     "status",
                                  "cut_short", "detail", "input_bytes", "output_bytes"};

// The outcome of a document that was up to date, which no conversion had.
constexpr std::string_view UpToDateName = "UP_TO_DATE";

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

TValue Number(const std::optional<std::uint64_t>& bytes) {
    return bytes ? TValue(std::to_string(*bytes)) : std::nullopt;
}

// The values of `Fields` for one document; the strings among them are the text ones.
struct TRecord {
    TValue Values[std::size(Fields)];
    bool IsText[std::size(Fields)] = {true, true, true, true, false, true, false, false};
};

TRecord RecordOf(const TDocumentTask& task, const TDocumentResult& result) {
    if (result.UpToDate) {
        return {{task.Document, task.OutFile, std::string(UpToDateName), std::nullopt,
                 std::string("false"), std::string(), Number(result.DocumentBytes),
                 Number(result.OutputBytes)}};
    }
    // A document whose output an earlier one writes is refused as replacing an input.
    const TOutcome outcome = result.Ran ? result.Job.Outcome : TOutcome::ReplacesInput;
    const std::string detail =
        result.Ran ? result.Detail
                   : task.OutFile + " is already the output of " + task.ConflictsWith;
    TValue output;
    if (result.OutputBytes) {
        output = task.Output == TOutputKind::StandardOutput ? "-" : task.OutFile;
    }
    return {{task.Document, output, std::string(OutcomeName(outcome)),
             std::string(StatusText(outcome)),
             std::string(result.Ran && result.Job.CutShort ? "true" : "false"), detail,
             Number(result.DocumentBytes), Number(result.OutputBytes)}};
}

std::string JsonLine(const TRecord& record) {
    std::string line = "{";
    for (std::size_t i = 0; i < std::size(Fields); ++i) {
        line += i == 0 ? "\"" : ", \"";
        line += Fields[i];
        line += "\": ";
        const TValue& value = record.Values[i];
        if (!value) {
            line += "null";
        } else if (record.IsText[i]) {
            AppendJsonString(line, *value);
        } else {
            line += *value;
        }
    }
    return line + "}\n";
}

std::string CsvLine(const TRecord& record) {
    std::string line;
    for (std::size_t i = 0; i < std::size(Fields); ++i) {
        line += i == 0 ? "" : ",";
        AppendCsvField(line, record.Values[i].value_or(""));
    }
    return line + "\r\n";
}

} // namespace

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

void TBatchReport::Add(std::size_t index, const TDocumentTask& task,
                       const TDocumentResult& result) {
    const TRecord record = RecordOf(task, result);
    Records[index] = Format == TReportFormat::JsonLines ? JsonLine(record) : CsvLine(record);
}

std::string TBatchReport::Text() const {
    std::string text;
    if (Format == TReportFormat::Csv) {
        for (std::size_t i = 0; i < std::size(Fields); ++i) {
            text += i == 0 ? "" : ",";
            text += Fields[i];
        }
        text += "\r\n";
    }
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
