// The byte core: a document's bytes and a template's bytes in, the converted bytes out to a
// sink. No file, no path, no operating system: it builds for any target as it is.
//
//     #include <parsetta/Core.h>
//
//     std::string page;
//     const parsetta::TJobResult result = parsetta::ConvertBytes(
//         documentBytes, templateBytes, parsetta::TConvertOptions{},
//         [&page](std::string_view bytes) { page.append(bytes); return true; });
//     if (result.Outcome != parsetta::TOutcome::Done) {
//         std::cerr << parsetta::StatusText(result.Outcome);
//     }
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "Options.h"
#include "Outcome.h"

namespace parsetta {

// Receives the output bytes of a job in order; returns false when it could not store them,
// which ends the job with `TOutcome::OutWriteFailed`.
using TByteSink = std::function<bool(std::string_view bytes)>;

struct TJobResult {
    TOutcome Outcome = TOutcome::Unexpected;
    // The document ended without its end byte or a final paragraph end: its last bytes were
    // converted as a last paragraph. A warning; the job is done.
    bool CutShort = false;
    // Set, with `OutWriteFailed`, when the output would pass a limit of its format; nothing was
    // written then. What a front end shows after the status (a text of static storage): "the
    // document's text is too large for DOCX: its part would pass 4 GiB".
    std::string_view FormatLimit = {};
};

// The `TJobResult::FormatLimit` of `format`; empty for a format without a limit (HTML, text).
std::string_view FormatLimitText(TOutputFormat format);

// Documents this large or larger cannot be converted (positions are 32-bit).
inline constexpr std::int64_t MaxDocumentSize = (std::int64_t{1} << 31) - 2;

// What makes `document` unconvertible before any template or output is looked at:
// `TooLarge` or `NotTovarel`; nothing when it can be converted.
std::optional<TOutcome> DocumentProblem(std::string_view document);

// Whether `templateText` holds the marker "<!- farsi ->" (its ASCII letters in any case) where
// an HTML job looks for it: before its first 0 byte.
bool TemplateHasMarker(std::string_view templateText);

// Converts one document held in memory to HTML or text. `templateText` is the whole content of
// the HTML template (unused for text output). Never throws: every outcome is in the result.
// The editable formats come as parts, from `ConvertParts`; here they end as `Unexpected`.
TJobResult ConvertBytes(std::string_view document, std::string_view templateText,
                        const TConvertOptions& options, const TByteSink& sink);

// Receives the parts of an editable document (ODT, DOCX) one after the other, to be packed into
// its zip container: `Begin` names a part, `Write` gets its bytes in order, `End` closes it.
// Each returns false when the part could not be stored, which ends the job with
// `TOutcome::OutWriteFailed`.
class TPartSink {
public:
    // `compress` is false for a part that must be stored as it is (ODT's `mimetype`).
    virtual bool Begin(std::string_view name, bool compress) = 0;
    virtual bool Write(std::string_view bytes) = 0;
    virtual bool End() = 0;

protected:
    ~TPartSink() = default;
};

// Converts one document held in memory to `options.Format`, ODT or DOCX, as parts in the order
// of their container. A document whose main part would pass 4 GiB (a zip entry without 64-bit
// sizes holds less, and office suites load no other) is refused before any part begins, with
// the format's `FormatLimit`: the size is bounded from the counts of the document's bytes, each
// at the most it can give, so that a document whose part would take up to about half the limit
// may be refused too (ordinary prose from about 600 MiB). Never throws: every outcome is in the
// result.
TJobResult ConvertParts(std::string_view document, const TConvertOptions& options,
                        TPartSink& parts);

} // namespace parsetta
