// The page's way into the byte core: plain C functions over the module's memory, so that the
// worker script needs no binding layer. The document and template bytes are copied in by the
// script; the output goes back to it in the core's pieces, as they are written, so that a large
// document never needs its whole page in the module's memory.
#include <emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

#include <parsetta/BuiltInPage.h>
#include <parsetta/Core.h>

namespace {

// The option bits of `parsetta_convert`; web/page/flags.js gives the page and its worker the same.
enum TFlag : unsigned {
    NumberParagraphs = 1,
    FarsiYeh = 2,
    FontSizes = 4,
    TextFormat = 8,
    EscapePlainRuns = 16,
    // The template is trd2html's built-in page; the template bytes are not read.
    BuiltInTemplate = 32,
};

// The worker treats 0 as a document that was converted.
static_assert(static_cast<int>(parsetta::TOutcome::Done) == 0);

bool LastJobCutShort = false;
std::string StatusHolder;

parsetta::TConvertOptions OptionsOf(unsigned flags) {
    parsetta::TConvertOptions options;
    options.NumberParagraphs = (flags & NumberParagraphs) != 0;
    options.FarsiYeh = (flags & FarsiYeh) != 0;
    options.FontSizes = (flags & FontSizes) != 0;
    options.Format =
        (flags & TextFormat) != 0 ? parsetta::TOutputFormat::Text : parsetta::TOutputFormat::Html;
    options.EscapePlainRuns = (flags & EscapePlainRuns) != 0;
    return options;
}

} // namespace

// Hands one piece of output to the worker script, which copies it before returning.
// clang-format off
EM_JS(int, parsetta_take_output, (const char* bytes, std::size_t length), {
    const start = bytes >>> 0;
    return Module.takeOutput(HEAPU8.subarray(start, start + (length >>> 0))) ? 1 : 0;
});
// clang-format on

extern "C" {

// Converts the document at `document` with the template at `templateBytes` (unless the flags
// ask for the built-in one) and returns the outcome's number; the output has gone to
// `Module.takeOutput` by then.
EMSCRIPTEN_KEEPALIVE int parsetta_convert(const char* document, std::size_t documentSize,
                                          const char* templateBytes, std::size_t templateSize,
                                          unsigned flags) {
    const std::string_view templateText = (flags & BuiltInTemplate) != 0
                                              ? parsetta::BuiltInPage()
                                              : std::string_view(templateBytes, templateSize);
    const parsetta::TJobResult result =
        parsetta::ConvertBytes(std::string_view(document, documentSize), templateText,
                               OptionsOf(flags), [](std::string_view bytes) {
                                   return parsetta_take_output(bytes.data(), bytes.size()) != 0;
                               });
    LastJobCutShort = result.CutShort;
    return static_cast<int>(result.Outcome);
}

// Whether the last converted document was cut short (converted, with a warning).
EMSCRIPTEN_KEEPALIVE int parsetta_last_cut_short() {
    return LastJobCutShort ? 1 : 0;
}

// The status text of an outcome number, NUL-terminated, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* parsetta_status_text(int outcome) {
    StatusHolder = parsetta::StatusText(static_cast<parsetta::TOutcome>(outcome));
    return StatusHolder.c_str();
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

} // extern "C"
