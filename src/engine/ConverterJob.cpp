// The conversion job: the document and the template in, the HTML page out.
#include <charconv>
#include <cstring>

#include "Converter.h"
#include "FileLayer.h"
#include "Text.h"

namespace {

constexpr std::string_view Marker = "<!- farsi ->";
constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view ParagraphTag = "<p>\r\n";
// Output is handed to the sink in pieces of about this size.
constexpr std::size_t SinkChunk = std::size_t{1} << 20;

#ifdef _WIN32
constexpr std::string_view PathSeparators = "\\/";
#else
constexpr std::string_view PathSeparators = "/";
#endif

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Position of the marker in `text` with ASCII letters compared in either case, or npos.
std::size_t FindMarker(std::string_view text) {
    for (std::size_t at = text.find('<'); at != std::string_view::npos;
         at = text.find('<', at + 1)) {
        if (text.size() - at < Marker.size()) {
            break;
        }
        std::size_t i = 0;
        while (i < Marker.size() && FoldAscii(text[at + i]) == Marker[i]) {
            ++i;
        }
        if (i == Marker.size()) {
            return at;
        }
    }
    return std::string_view::npos;
}

// Collects the job's output and hands it to the sink in large pieces; remembers a refusal.
class TChunkedOutput {
public:
    // No room is reserved up front: most documents are small, and a large one reaches the
    // chunk size after a few doublings.
    explicit TChunkedOutput(const TByteSink& sink) : Sink(sink) {}

    void Append(std::string_view bytes) { Buffer.append(bytes); }
    // Passes the collected bytes on once enough of them are there, or all of them at the end.
    void Flush(bool all) {
        if (Ok && (all || Buffer.size() >= SinkChunk)) {
            Ok = Sink(Buffer);
            Buffer.clear();
        }
    }
    bool Succeeded() const { return Ok; }

private:
    const TByteSink& Sink;
    std::string Buffer;
    bool Ok = true;
};

} // namespace

TConverter::TConverter() {
    BuildCharMap();
}

void TConverter::SetFiles(const std::string& docPath, const std::string& templatePath) {
    DocFile = docPath;
    TemplateFile = templatePath;
    HasTemplateText = false;
    TemplateText.clear();
    // Only a dot in the file name itself starts its extension.
    const std::size_t nameStart = DocFile.find_last_of(PathSeparators) + 1;
    const std::size_t dot = DocFile.rfind('.');
    if (dot == std::string::npos || dot < nameStart) {
        OutFile = DocFile + ".html";
    } else {
        OutFile = DocFile.substr(0, dot + 1) + "html";
    }
}

void TConverter::SetTemplateText(std::string templateText) {
    TemplateText = std::move(templateText);
    HasTemplateText = true;
}

std::string TConverter::LoadDocument(std::string_view document) {
    // Every job starts fresh, whatever an earlier one left behind.
    FarsiMode = true;
    OpenTag.clear();
    CloseTag.clear();
    FontTags = {};
    PairMemo = {};
    EndByteMemo = {};
    Data = nullptr;
    DataSize = 0;
    Pos = 0;
    BodyStart = 0;
    if (static_cast<std::int64_t>(document.size()) >= MaxDocumentSize) {
        return std::string(Status::TooLarge);
    }
    Data = reinterpret_cast<const std::uint8_t*>(document.data());
    DataSize = static_cast<std::int32_t>(document.size());
    BodyStart = FindBodyStart();
    if (BodyStart <= 0) {
        return std::string(Status::NotTovarel);
    }
    return {};
}

std::string TConverter::WriteHtml(std::string_view templateText, bool numberParagraphs,
                                  const TByteSink& sink) {
    // The template ends at its first 0 byte.
    templateText = templateText.substr(0, templateText.find('\0'));
    const std::string_view page = TrimText(templateText);
    const std::size_t marker = FindMarker(page);
    if (marker == std::string_view::npos) {
        return std::string(Status::NoMarker);
    }
    const std::size_t headEnd = marker + Marker.size();

    TChunkedOutput out(sink);
    out.Append(page.substr(0, headEnd));
    out.Append(LineEnd);

    std::string_view text;
    std::string_view separator;
    unsigned long number = 0;
    while (DecodeParagraph(text)) {
        out.Append(separator);
        if (!TrimText(text).empty()) {
            if (numberParagraphs) {
                char digits[24];
                const auto written = std::to_chars(digits, digits + sizeof digits, number).ptr;
                out.Append("<br>\r\n<tt>");
                out.Append(std::string_view(digits, static_cast<std::size_t>(written - digits)));
                out.Append("</tt>\r\n<br>\r\n");
            } else {
                out.Append(ParagraphTag);
            }
            ++number;
        }
        out.Append(text);
        separator = LineEnd;
        out.Flush(false);
    }
    out.Append(separator);
    out.Append(LineEnd);
    out.Append(page.substr(headEnd));
    out.Append(LineEnd);
    out.Flush(true);
    return std::string(out.Succeeded() ? Status::Done : Status::OutWriteFailed);
}

std::string TConverter::ConvertBytes(std::string_view document, std::string_view templateText,
                                     bool numberParagraphs, const TByteSink& sink) {
    std::string status;
    try {
        status = LoadDocument(document);
        if (status.empty()) {
            ReadFontTable();
            Pos = BodyStart;
            status = WriteHtml(templateText, numberParagraphs, sink);
        }
    } catch (...) {
        status = Status::Unexpected;
    }
    Data = nullptr;          // the bytes are the caller's
    Decoded = std::string(); // the decoder's room lives only while the job runs
    return status;
}

std::string TConverter::RunFileJob(bool numberParagraphs, const TByteSink* sink) {
    TFileRead document = ReadWholeFile(DocFile, MaxDocumentSize);
    if (!document.Opened) {
        return std::string(Status::TrdOpenFailed);
    }
    if (document.TooLarge) {
        return std::string(Status::TooLarge);
    }
    DataBuffer = std::move(document.Bytes);
    std::string status = LoadDocument(DataBuffer);
    if (!status.empty()) {
        return status;
    }
    ReadFontTable();
    Pos = BodyStart;
    if (sink == nullptr &&
        (SameFile(OutFile, DocFile) || (!HasTemplateText && SameFile(OutFile, TemplateFile)))) {
        return std::string(Status::ReplacesInput);
    }

    TFileRead templateFile;
    if (!HasTemplateText) {
        templateFile = ReadWholeFile(TemplateFile, INT64_MAX);
        if (!templateFile.Opened) {
            status += Status::HtmOpenFailed;
        }
    }
    const std::string_view templateText = HasTemplateText ? TemplateText : templateFile.Bytes;

    if (sink != nullptr) {
        return status.empty() ? WriteHtml(templateText, numberParagraphs, *sink) : status;
    }
    TAtomicFile output(OutFile);
    if (!output.IsOpen()) {
        status += Status::OutOpenFailed;
    }
    if (!status.empty()) {
        return status;
    }
    status = WriteHtml(templateText, numberParagraphs,
                       [&output](std::string_view bytes) { return output.Write(bytes); });
    if (status == Status::Done && !output.Commit()) {
        status = Status::OutWriteFailed;
    }
    return status;
}

std::string TConverter::GuardedFileJob(bool numberParagraphs, const TByteSink* sink) {
    std::string status;
    try {
        status = RunFileJob(numberParagraphs, sink);
    } catch (...) {
        status = Status::Unexpected;
    }
    // The document's bytes, and the decoder's room, live only while the job runs.
    DataBuffer = std::string();
    Decoded = std::string();
    Data = nullptr;
    return status;
}

std::string TConverter::Convert(bool numberParagraphs) {
    return GuardedFileJob(numberParagraphs, nullptr);
}

std::string TConverter::ConvertToSink(bool numberParagraphs, const TByteSink& sink) {
    return GuardedFileJob(numberParagraphs, &sink);
}
