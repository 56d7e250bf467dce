// The template of a batch, read and checked once before any document.
#include <parsetta/Batch.h>

#include <parsetta/Formats.h>

namespace parsetta {

std::optional<TFileResult> LoadBatchTemplate(TBatchOptions& options) {
    if (options.TemplateText || options.TemplateFile.empty() ||
        !FormatInfo(options.Convert.Format).TakesTemplate) {
        return std::nullopt;
    }
    TFileResult failure;
    std::optional<std::string> text = ReadTemplateFile(options.TemplateFile, failure);
    if (!text) {
        return failure;
    }
    if (!TemplateHasMarker(*text)) {
        failure.Outcome = TOutcome::NoMarker;
        return failure;
    }
    options.TemplateText = std::move(text);
    return std::nullopt;
}

} // namespace parsetta
