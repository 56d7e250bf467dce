// The conversion job on bytes: the document and the template in, the output to the sink.
#include <parsetta/Core.h>

#include <parsetta/Formats.h>

#include "DocxWriter.h"
#include "FontTable.h"
#include "HtmlWriter.h"
#include "OdtWriter.h"
#include "PartBound.h"
#include "TextWriter.h"
#include "Writer.h"

namespace parsetta {
namespace {

using namespace core;

// Decodes every paragraph of the body into `writer`, which has written its head, until `output`
// (whose `Flush` passes on the rest and tells whether all of it was stored) refuses its bytes.
template <CWriter TWriter, CJobOutput TOutput>
TJobResult WriteParagraphs(TDocumentBytes doc, TWriter& writer, TOutput& output) {
    TDecoderState state;
    state.Pos = FindBodyStart(doc);
    TParagraphDecoder decoder(doc, writer.Rendering(), writer.Paragraphs());
    while (!output.Refused() && decoder.Next(state)) {
    }
    decoder.WriteOwedSwitches();
    writer.Finish(state.OpenFont);
    const bool written = output.Flush();
    return {written ? TOutcome::Done : TOutcome::OutWriteFailed, state.CutShort};
}

TJobResult Convert(std::string_view document, std::string_view templateText,
                   const TConvertOptions& options, const TByteSink& sink) {
    if (const std::optional<TOutcome> problem = DocumentProblem(document)) {
        return {*problem};
    }
    const TFormatInfo& format = FormatInfo(options.Format);
    if (format.Delivery != TDelivery::Streamed) {
        return {TOutcome::Unexpected};
    }
    const TDocumentBytes doc = DocumentOf(document);
    TFontStyles styles{};
    // Text has no sizes: its styles are the page's without them, whatever the option says.
    ReadFontTable(doc, options.FontSizes && format.Uses(TFormatOption::FontSizes), styles);
    TChunkedOutput out(sink);
    if (options.Format == TOutputFormat::Text) {
        TTextWriter writer(options, styles, out);
        return WriteParagraphs(doc, writer, out);
    }
    THtmlWriter writer(options, styles, out);
    if (!writer.Start(templateText)) {
        return {TOutcome::NoMarker};
    }
    return WriteParagraphs(doc, writer, out);
}

template <class TFormat>
TJobResult WriteOffice(TDocumentBytes doc, const TConvertOptions& options,
                       const TFontStyles& styles, TPartSink& sink) {
    // Refused before any part begins: a part past 4 GiB would need 64-bit zip sizes.
    if (MainPartBound(doc, TextChars(options.FarsiYeh), TFormat::MainPartCosts) > MaxPartSize) {
        return {TOutcome::OutWriteFailed, false, TFormat::TooLarge};
    }
    TPackageParts parts(sink);
    TFormat format(options, parts);
    TOfficeWriter writer(options, styles, format);
    return WriteParagraphs(doc, writer, parts);
}

TJobResult ConvertOffice(std::string_view document, const TConvertOptions& options,
                         TPartSink& sink) {
    if (const std::optional<TOutcome> problem = DocumentProblem(document)) {
        return {*problem};
    }
    const TDocumentBytes doc = DocumentOf(document);
    TFontStyles styles{};
    ReadFontTable(doc, options.FontSizes, styles);
    // A format not handled here ends the job before any package part is begun, since the formats
    // are only constructed inside `WriteOffice`.
    switch (options.Format) {
    case TOutputFormat::Odt:
        return WriteOffice<TOdtFormat>(doc, options, styles, sink);
    case TOutputFormat::Docx:
        return WriteOffice<TDocxFormat>(doc, options, styles, sink);
    default:
        return {TOutcome::Unexpected};
    }
}

} // namespace

std::string_view FormatLimitText(TOutputFormat format) {
    switch (format) {
    case TOutputFormat::Odt:
        return TOdtFormat::TooLarge;
    case TOutputFormat::Docx:
        return TDocxFormat::TooLarge;
    default:
        return {};
    }
}

std::optional<TOutcome> DocumentProblem(std::string_view document) {
    // A document of exactly `MaxDocumentSize` bytes is already too large. The size is checked
    // before the body is searched for.
    if (static_cast<std::int64_t>(document.size()) >= MaxDocumentSize) {
        return TOutcome::TooLarge;
    }
    // A body start of 0 counts as not found, just as a negative one does.
    if (FindBodyStart(DocumentOf(document)) <= 0) {
        return TOutcome::NotTovarel;
    }
    return std::nullopt;
}

// Turns any exception, including one thrown by the sink itself, into `Unexpected`. Pieces passed
// on before it stay with the sink, so the caller must treat them as incomplete.
TJobResult ConvertBytes(std::string_view document, std::string_view templateText,
                        const TConvertOptions& options, const TByteSink& sink) {
    try {
        return Convert(document, templateText, options, sink);
    } catch (...) {
        return {TOutcome::Unexpected};
    }
}

// The same barrier for package output: parts already handed over when an exception comes are not
// taken back.
TJobResult ConvertParts(std::string_view document, const TConvertOptions& options,
                        TPartSink& parts) {
    try {
        return ConvertOffice(document, options, parts);
    } catch (...) {
        return {TOutcome::Unexpected};
    }
}

} // namespace parsetta
