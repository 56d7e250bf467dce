// The page's way into the byte core: plain C functions over the module's memory, so that the
// worker script needs no binding layer. The document and template bytes are copied in by the
// script; a page's output is collected here and goes back to it in a few large pieces (see
// `TPageCollector`), an editable document's in the core's pieces. The core's rules (the output's
// name, the size limit, the status messages) are asked for here, never written again in script.
#include <emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <parsetta/BuiltInPage.h>
#include <parsetta/ConvertToBytes.h>
#include <parsetta/Formats.h>
#include <parsetta/OutputName.h>
#include <parsetta/ReportRecord.h>
#include <parsetta/TextChoices.h>

namespace {

// The option bits of `parsetta_convert`; web/page/flags.js gives the page and its worker the same.
enum TFlag : unsigned {
    NumberParagraphs = 1,
    FarsiYeh = 2,
    FontSizes = 4,
    EscapePlainRuns = 16,
    // The template is trd2html's built-in page; the template bytes are not read.
    BuiltInTemplate = 32,
};
// The output format's row in the core's table (`parsetta_formats`), in the byte from here up.
constexpr unsigned FormatShift = 8;
constexpr unsigned FormatMask = 0xFF;
// The digits' row in `parsetta_text_choices`'s list, in the two bits from here up.
constexpr unsigned DigitsShift = 16;
constexpr unsigned DigitsMask = 0x3;
// The code page of plain runs, in the four bits from here up: 0 their bytes as they are, N the
// Nth of `parsetta_text_choices`'s list.
constexpr unsigned PlainEncodingShift = 20;
constexpr unsigned PlainEncodingMask = 0xF;

// The result of `parsetta_convert` in one number: the outcome's number in the low byte, and
// this bit when the document was cut short (converted, with a warning).
constexpr int CutShortBit = 0x100;
// This bit when the output would pass a limit of its format (the status line then says which).
constexpr int FormatLimitBit = 0x200;
constexpr int OutcomeBits = 0xFF;
static_assert(static_cast<int>(parsetta::TOutcome::Unexpected) <= OutcomeBits);

// The limit that refused the last job, if any (a text of static storage).
std::string_view LastFormatLimit;

// A size the script hands over, where a negative one is unknown (a double holds any exactly).
std::optional<std::uint64_t> SizeOf(double bytes) {
    return bytes < 0 ? std::nullopt
                     : std::optional<std::uint64_t>(static_cast<std::uint64_t>(bytes));
}

// Texts handed to the script, valid until the next call that gives one.
std::string TextHolder;

const char* HeldText(std::string text) {
    TextHolder = std::move(text);
    return TextHolder.c_str();
}

// The format that `flags` name, or null for a row the table does not have.
const parsetta::TFormatInfo* FormatOf(unsigned flags) {
    const std::size_t row = (flags >> FormatShift) & FormatMask;
    return row < std::size(parsetta::OutputFormats) ? &parsetta::OutputFormats[row] : nullptr;
}

// The table as JSON, for the page's choices and the worker's downloads. Its texts are the core's
// own names and media types, which hold no character JSON would escape.
std::string FormatTable() {
    const auto flag = [](bool set) { return set ? "true" : "false"; };
    std::string json = "[";
    for (const parsetta::TFormatInfo& format : parsetta::OutputFormats) {
        using parsetta::TFormatOption;
        json += json.size() > 1 ? "," : "";
        json += "{\"name\":\"" + std::string(format.Name) + "\",\"extension\":\"" +
                std::string(format.Extension) + "\",\"template\":" + flag(format.TakesTemplate) +
                ",\"parts\":" + flag(format.Delivery == parsetta::TDelivery::Parts) +
                ",\"mediaType\":\"" + std::string(format.MediaType) + "\",\"options\":{" +
                "\"numbers\":" + flag(format.Uses(TFormatOption::NumberParagraphs)) +
                ",\"farsiYeh\":" + flag(format.Uses(TFormatOption::FarsiYeh)) +
                ",\"fontSizes\":" + flag(format.Uses(TFormatOption::FontSizes)) +
                ",\"escapePlain\":" + flag(format.Uses(TFormatOption::EscapePlainRuns)) +
                ",\"font\":" + flag(format.Uses(TFormatOption::Font)) +
                "},\"numbersByDefault\":" + flag(format.NumbersByDefault) + "}";
    }
    return json + "]";
}

// The names of the digits and of the plain runs' code pages, as JSON lists in the order the
// flags count them. They hold no character JSON would escape.
std::string TextChoices() {
    std::string digits;
    for (const parsetta::TDigitsName& name : parsetta::DigitsNames) {
        digits += (digits.empty() ? "\"" : ",\"") + std::string(name.Name) + "\"";
    }
    std::string encodings;
    for (const parsetta::TPlainEncodingName& name : parsetta::PlainEncodingNames) {
        encodings += (encodings.empty() ? "\"" : ",\"") + std::string(name.Name) + "\"";
    }
    return "{\"digits\":[" + digits + "],\"plainEncodings\":[" + encodings + "]}";
}

// The options that `flags` name; none where they name a format, digits or a code page that the
// lists do not have.
std::optional<parsetta::TConvertOptions> OptionsOf(unsigned flags) {
    const parsetta::TFormatInfo* format = FormatOf(flags);
    const std::size_t digits = (flags >> DigitsShift) & DigitsMask;
    const std::size_t encoding = (flags >> PlainEncodingShift) & PlainEncodingMask;
    if (format == nullptr || digits >= std::size(parsetta::DigitsNames) ||
        encoding > std::size(parsetta::PlainEncodingNames)) {
        return std::nullopt;
    }
    parsetta::TConvertOptions options;
    options.Format = format->Format;
    options.NumberParagraphs = (flags & NumberParagraphs) != 0;
    options.FarsiYeh = (flags & FarsiYeh) != 0;
    options.FontSizes = (flags & FontSizes) != 0;
    options.EscapePlainRuns = (flags & EscapePlainRuns) != 0;
    options.Digits = parsetta::DigitsNames[digits].Value;
    if (encoding > 0) {
        options.PlainEncoding = parsetta::PlainEncodingNames[encoding - 1].Value;
    }
    return options;
}

} // namespace

// Hands one piece of output to the worker script, which copies it before returning.
// clang-format off
EM_JS(int, parsetta_take_output, (const char* bytes, std::size_t length), {
    const start = bytes >>> 0;
    return Module.takeOutput(HEAPU8.subarray(start, start + (length >>> 0))) ? 1 : 0;
});

// An editable document's parts: the worker notes where each begins and ends among the pieces.
EM_JS(void, parsetta_begin_part, (const char* name, std::size_t length, int compress), {
    Module.beginPart(UTF8ToString(name >>> 0, length >>> 0), compress !== 0);
});
EM_JS(void, parsetta_end_part, (), {
    Module.endPart();
});
// clang-format on

namespace {

// The parts in the order of their container, for the worker's zip writer (the page's fflate:
// the core's zip writer needs zlib, which the page does not have).
class TWorkerParts final : public parsetta::TPackage {
public:
    bool Begin(std::string_view name, bool compress) override {
        parsetta_begin_part(name.data(), name.size(), compress ? 1 : 0);
        return true;
    }
    bool Write(std::string_view bytes) override {
        return parsetta_take_output(bytes.data(), bytes.size()) != 0;
    }
    bool End() override {
        parsetta_end_part();
        return true;
    }
    // The worker zips the parts once the job is done.
    bool Finish() override { return true; }
};

// A page's output, collected in the module's memory and handed to the worker in pieces of up to
// `HandOverSize`: the worker makes a Blob of each, and the browser makes one Blob of many
// mebibytes in a fraction of the time it takes for as many Blobs of one (the core's piece).
// The module's memory, once grown, stays with it: after the first page, the copy in lands in
// memory already mapped. The cap keeps a large document from needing its whole page here, and
// when even the room to collect cannot be had, the pieces go through as the core writes them.
class TPageCollector {
public:
    // `documentSize`: the room is taken from it at the first bytes (a refused document has
    // none). HTML of Persian prose is about twice its document's size; text is less.
    explicit TPageCollector(std::size_t documentSize)
        : Room(std::min(std::min(documentSize, HandOverSize / 2) * 2 + (std::size_t{64} << 10),
                        HandOverSize)) {}

    bool Write(std::string_view bytes) {
        if (!Collected && Room > 0) {
            // malloc, not new: it answers null when memory cannot grow, where new aborts.
            Collected.reset(static_cast<char*>(std::malloc(Room)));
            Room = Collected ? Room : 0;
        }
        if (bytes.size() > Room - Used) {
            if (!HandOver()) {
                return false;
            }
            if (bytes.size() > Room) {
                return parsetta_take_output(bytes.data(), bytes.size()) != 0;
            }
        }
        if (!bytes.empty()) {
            std::memcpy(Collected.get() + Used, bytes.data(), bytes.size());
            Used += bytes.size();
        }
        return true;
    }

    // Hands over what is collected; false when the worker could not take it.
    bool HandOver() {
        const bool taken = Used == 0 || parsetta_take_output(Collected.get(), Used) != 0;
        Used = 0;
        return taken;
    }

private:
    static constexpr std::size_t HandOverSize = std::size_t{64} << 20;

    struct TFree {
        void operator()(char* bytes) const { std::free(bytes); }
    };

    std::size_t Room;
    std::unique_ptr<char, TFree> Collected;
    std::size_t Used = 0;
};

// A page goes to the worker collected (an editable document leaves the collector empty).
parsetta::TJobResult ConvertJob(std::string_view document, std::string_view templateText,
                                const parsetta::TConvertOptions& options) {
    TPageCollector page(document.size());
    TWorkerParts parts;
    parsetta::TJobResult result = parsetta::ConvertToBytes(
        document, templateText, options,
        [&page](std::string_view bytes) { return page.Write(bytes); }, parts);
    if (result.Outcome == parsetta::TOutcome::Done && !page.HandOver()) {
        result.Outcome = parsetta::TOutcome::OutWriteFailed;
    }
    return result;
}

} // namespace

extern "C" {

// Converts the document at `document` with the template at `templateBytes` (unless the flags
// ask for the built-in one); the output has gone to `Module.takeOutput` by then. The result is
// the outcome's number, with `CutShortBit` (0x100) added when the document was cut short and
// `FormatLimitBit` (0x200) when it was refused for its format's limit.
EMSCRIPTEN_KEEPALIVE int parsetta_convert(const char* document, std::size_t documentSize,
                                          const char* templateBytes, std::size_t templateSize,
                                          unsigned flags) {
    const std::string_view templateText = (flags & BuiltInTemplate) != 0
                                              ? parsetta::BuiltInPage()
                                              : std::string_view(templateBytes, templateSize);
    const std::optional<parsetta::TConvertOptions> options = OptionsOf(flags);
    if (!options) {
        return static_cast<int>(parsetta::TOutcome::Unexpected);
    }
    const parsetta::TJobResult result =
        ConvertJob(std::string_view(document, documentSize), templateText, *options);
    LastFormatLimit = result.FormatLimit;
    return static_cast<int>(result.Outcome) | (result.CutShort ? CutShortBit : 0) |
           (result.FormatLimit.empty() ? 0 : FormatLimitBit);
}

// The one-line message of a result number (an outcome number, with `FormatLimitBit` for the
// last job's), NUL-terminated: "Failed to write OUT-file! (the document's text is too large for
// DOCX: its part would pass 4 GiB)", as trd2html says it.
EMSCRIPTEN_KEEPALIVE const char* parsetta_status_line(int result) {
    std::string line = parsetta::StatusLine(static_cast<parsetta::TOutcome>(result & OutcomeBits));
    if ((result & FormatLimitBit) != 0) {
        line += " (" + std::string(LastFormatLimit) + ")";
    }
    return HeldText(std::move(line));
}

// The output's name for the document path `path` (UTF-8, "/" between folders) with `flags`'
// format, NUL-terminated; empty for a format the table does not have.
EMSCRIPTEN_KEEPALIVE const char* parsetta_output_path(const char* path, unsigned flags) {
    const parsetta::TFormatInfo* format = FormatOf(flags);
    return HeldText(format != nullptr ? parsetta::OutputPathFor(path, format->Format) : "");
}

// The core's table of output formats, as JSON (see `FormatTable`), NUL-terminated.
EMSCRIPTEN_KEEPALIVE const char* parsetta_formats() {
    return HeldText(FormatTable());
}

// The names of the digits and code pages the flags choose from (see `TextChoices`).
EMSCRIPTEN_KEEPALIVE const char* parsetta_text_choices() {
    return HeldText(TextChoices());
}

// Documents this large or larger are refused from their size alone (a double holds it exactly).
EMSCRIPTEN_KEEPALIVE double parsetta_max_document_size() {
    return static_cast<double>(parsetta::MaxDocumentSize);
}

// The outcome numbers of what the worker finds before the core runs: a document or template
// that the browser cannot read, and memory that ran out.
EMSCRIPTEN_KEEPALIVE int parsetta_document_unreadable_outcome() {
    return static_cast<int>(parsetta::TOutcome::TrdOpenFailed);
}
EMSCRIPTEN_KEEPALIVE int parsetta_template_unreadable_outcome() {
    return static_cast<int>(parsetta::TOutcome::HtmOpenFailed);
}
EMSCRIPTEN_KEEPALIVE int parsetta_unexpected_outcome() {
    return static_cast<int>(parsetta::TOutcome::Unexpected);
}

// The report's CSV row for the document at `document`, whose job gave the result number
// `result` (the last job's, for its format's limit), as trd2html's report has it: `output` the
// name of its output where it is in place (null otherwise), the sizes negative where unknown.
// NUL-terminated; `parsetta_report_header` is the row of the columns.
EMSCRIPTEN_KEEPALIVE const char* parsetta_report_row(const char* document, const char* output,
                                                     int result, double inputBytes,
                                                     double outputBytes) {
    const auto outcome = static_cast<parsetta::TOutcome>(result & OutcomeBits);
    const std::optional<std::uint64_t> input = SizeOf(inputBytes);
    const std::string detail = (result & FormatLimitBit) != 0 ? std::string(LastFormatLimit)
                               : input ? std::string(parsetta::DocumentDetail(outcome, *input))
                                       : std::string();
    parsetta::TReportRecord record =
        parsetta::ReportRecordFor(document, outcome, (result & CutShortBit) != 0, detail);
    if (output != nullptr) {
        record.Output = output;
    }
    record.InputBytes = input;
    record.OutputBytes = SizeOf(outputBytes);
    return HeldText(parsetta::ReportCsvLine(record));
}

// The report's CSV row for the document at `document`, not converted because the earlier one
// at `earlier` has its output, `output`.
EMSCRIPTEN_KEEPALIVE const char*
parsetta_report_conflict_row(const char* document, const char* output, const char* earlier) {
    return HeldText(parsetta::ReportCsvLine(parsetta::ConflictRecord(document, output, earlier)));
}

// The report's first row, its columns' names.
EMSCRIPTEN_KEEPALIVE const char* parsetta_report_header() {
    return HeldText(parsetta::ReportCsvHeader());
}

} // extern "C"
