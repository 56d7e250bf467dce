// The conversion job on files: inputs read whole, the output replaced only when complete.
#include <parsetta/Files.h>

#include "FileLayer.h"

namespace parsetta {
namespace {

#ifdef _WIN32
constexpr std::string_view PathSeparators = "\\/";
#else
constexpr std::string_view PathSeparators = "/";
#endif

// The inputs of a job, read and checked in the order the job meets them.
struct TInputs {
    files::TFileRead Document;
    files::TFileRead Template;
    std::string_view TemplateText;
};

// Reads the document and the template; `problem` is what ends the job before any output.
std::optional<TOutcome> ReadInputs(const TFileJob& job, const TConvertOptions& options, bool toFile,
                                   TInputs& inputs) {
    inputs.Document = files::ReadWholeFile(job.Document, MaxDocumentSize);
    if (!inputs.Document.Opened) {
        return TOutcome::TrdOpenFailed;
    }
    if (inputs.Document.TooLarge) {
        return TOutcome::TooLarge;
    }
    if (const std::optional<TOutcome> problem = DocumentProblem(inputs.Document.Bytes)) {
        return problem;
    }
    const bool readsTemplate = options.Format == TOutputFormat::Html && !job.TemplateText;
    if (toFile && (files::SameFile(job.Output, job.Document) ||
                   (readsTemplate && files::SameFile(job.Output, job.Template)))) {
        return TOutcome::ReplacesInput;
    }
    if (job.TemplateText) {
        inputs.TemplateText = *job.TemplateText;
    } else if (readsTemplate) {
        inputs.Template = files::ReadWholeFile(job.Template, INT64_MAX);
        inputs.TemplateText = inputs.Template.Bytes;
    }
    return std::nullopt;
}

bool TemplateMissing(const TFileJob& job, const TConvertOptions& options, const TInputs& inputs) {
    return options.Format == TOutputFormat::Html && !job.TemplateText && !inputs.Template.Opened;
}

} // namespace

std::string OutputPathFor(std::string_view documentPath, TOutputFormat format) {
    const std::string_view extension = format == TOutputFormat::Text ? "txt" : "html";
    // Only a dot in the file name itself starts its extension.
    const std::size_t nameStart = documentPath.find_last_of(PathSeparators) + 1;
    const std::size_t dot = documentPath.rfind('.');
    std::string path(documentPath.substr(
        0, dot == std::string_view::npos || dot < nameStart ? documentPath.size() : dot));
    path += '.';
    path += extension;
    return path;
}

TJobResult ConvertFile(const TFileJob& job, const TConvertOptions& options) {
    try {
        TInputs inputs;
        if (const std::optional<TOutcome> problem = ReadInputs(job, options, true, inputs)) {
            return {*problem};
        }
        const bool templateMissing = TemplateMissing(job, options, inputs);
        files::TAtomicFile output(job.Output);
        if (templateMissing || !output.IsOpen()) {
            return {!output.IsOpen() ? (templateMissing ? TOutcome::HtmAndOutOpenFailed
                                                        : TOutcome::OutOpenFailed)
                                     : TOutcome::HtmOpenFailed};
        }
        TJobResult result =
            ConvertBytes(inputs.Document.Bytes, inputs.TemplateText, options,
                         [&output](std::string_view bytes) { return output.Write(bytes); });
        if (result.Outcome == TOutcome::Done && !output.Commit()) {
            result.Outcome = TOutcome::OutWriteFailed;
        }
        return result;
    } catch (...) {
        return {TOutcome::Unexpected};
    }
}

TJobResult ConvertFileToSink(const TFileJob& job, const TConvertOptions& options,
                             const TByteSink& sink) {
    try {
        TInputs inputs;
        if (const std::optional<TOutcome> problem = ReadInputs(job, options, false, inputs)) {
            return {*problem};
        }
        if (TemplateMissing(job, options, inputs)) {
            return {TOutcome::HtmOpenFailed};
        }
        return ConvertBytes(inputs.Document.Bytes, inputs.TemplateText, options, sink);
    } catch (...) {
        return {TOutcome::Unexpected};
    }
}

} // namespace parsetta
