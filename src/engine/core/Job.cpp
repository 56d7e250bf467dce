// The conversion job on bytes: the document and the template in, the output to the sink.
#include <parsetta/Core.h>

#include "FontTable.h"
#include "HtmlWriter.h"
#include "TextWriter.h"

namespace parsetta {
namespace {

using namespace core;

// Decodes every paragraph of the body into `writer`, which has written its head.
template <class TWriter>
TJobResult WriteParagraphs(TDocumentBytes doc, TWriter& writer, TChunkedOutput& out) {
    TDecoderState state;
    // Convert has already refused a document whose body start is 0 or less, so decoding begins at
    // a positive offset.
    state.Pos = FindBodyStart(doc);
    TParagraphDecoder decoder(doc, writer.Rendering());
    const TParagraphSink paragraphs = writer.Paragraphs();
    while (decoder.Next(state, paragraphs)) {
    }
    // This comes before the flush, so that what the writer adds for a font still open after the
    // last paragraph goes out too.
    writer.Finish(state.OpenFont);
    const bool written = out.Flush();
    // CutShort is reported beside the outcome and does not change it: a document that was cut
    // short can still be Done.
    return {written ? TOutcome::Done : TOutcome::OutWriteFailed, state.CutShort};
}

TJobResult Convert(std::string_view document, std::string_view templateText,
                   const TConvertOptions& options, const TByteSink& sink) {
    if (const std::optional<TOutcome> problem = DocumentProblem(document)) {
        return {*problem};
    }
    const TDocumentBytes doc = DocumentOf(document);
    TFontStyles styles{};
    ReadFontTable(doc, options.FontSizes, styles);
    TChunkedOutput out(sink);
    // This branch does not look at the template, so a conversion to text cannot end in NoMarker.
    if (options.Format == TOutputFormat::Text) {
        TTextWriter writer(options, out);
        return WriteParagraphs(doc, writer, out);
    }
    THtmlWriter writer(options, styles, out);
    if (!writer.Start(templateText)) {
        return {TOutcome::NoMarker};
    }
    return WriteParagraphs(doc, writer, out);
}

} // namespace

std::optional<TOutcome> DocumentProblem(std::string_view document) {
    // The size is tested first, so the search for the body runs only on documents below the limit;
    // one of exactly MaxDocumentSize bytes is refused.
    if (static_cast<std::int64_t>(document.size()) >= MaxDocumentSize) {
        return TOutcome::TooLarge;
    }
    if (FindBodyStart(DocumentOf(document)) <= 0) {
        return TOutcome::NotTovarel;
    }
    return std::nullopt;
}

TJobResult ConvertBytes(std::string_view document, std::string_view templateText,
                        const TConvertOptions& options, const TByteSink& sink) {
    // An exception thrown on the way, the sink's own included, becomes an outcome here; the sink
    // may have received part of the output by then.
    try {
        return Convert(document, templateText, options, sink);
    } catch (...) {
        return {TOutcome::Unexpected};
    }
}

} // namespace parsetta
