// The conversion job on files: inputs read whole, the output replaced only when complete.
#include "FileJob.h"

#include "WriteBehind.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <type_traits>

#include <parsetta/Formats.h>
#include <parsetta/Utf8Path.h>
#include <parsetta/Zip.h>

namespace parsetta {
namespace {

// The inputs of a job, read and checked in the order the job meets them.
struct TInputs {
    files::TFileRead Document;
    files::TFileRead Template;
    std::string_view TemplateText;
};

// The files that the job's output must not be: the document, and the template file where the
// format takes one (a template read beforehand is still the file it was read from).
std::vector<const std::string*> InputFilesOf(const TFileJob& job, const TConvertOptions& options) {
    std::vector<const std::string*> files{&job.Document};
    if (FormatInfo(options.Format).TakesTemplate && !job.Template.empty()) {
        files.push_back(&job.Template);
    }
    return files;
}

// Reads the document and the template; `problem` is what ends the job before any output.
// `refuseInputAsOutput`: the output is refused here when it is an input (a page tells that
// itself, from its own look-up of its target).
std::optional<TOutcome> ReadInputs(const TFileJob& job, const TConvertOptions& options,
                                   bool refuseInputAsOutput, TInputs& inputs) {
    inputs.Document = files::ReadWholeFile(job.Document, MaxDocumentSize, job.DocumentTreeRoot);
    if (!inputs.Document.Opened) {
        return TOutcome::TrdOpenFailed;
    }
    if (inputs.Document.TooLarge) {
        return TOutcome::TooLarge;
    }
    if (const std::optional<TOutcome> problem = DocumentProblem(inputs.Document.Bytes())) {
        return problem;
    }
    const bool takesTemplate = FormatInfo(options.Format).TakesTemplate;
    const bool readsTemplate = takesTemplate && !job.TemplateText;
    if (refuseInputAsOutput && files::SameFileAsAny(job.Output, InputFilesOf(job, options))) {
        return TOutcome::ReplacesInput;
    }
    if (job.TemplateText) {
        inputs.TemplateText = *job.TemplateText;
    } else if (readsTemplate) {
        inputs.Template = files::ReadWholeFile(job.Template, INT64_MAX);
        inputs.TemplateText = inputs.Template.Bytes();
    }
    return std::nullopt;
}

bool TemplateMissing(const TFileJob& job, const TConvertOptions& options, const TInputs& inputs) {
    return FormatInfo(options.Format).TakesTemplate && !job.TemplateText && !inputs.Template.Opened;
}

// The reason of a common failure in a few words, said after the status: a missing document, a
// folder given as one, a folder that refuses the page. Nothing for other errors, which the
// failed step and the system's message say, and for a full disk, which the status says itself.
const char* CommonReason(TOutcome outcome, int error) {
    switch (outcome) {
    case TOutcome::TrdOpenFailed:
    case TOutcome::HtmOpenFailed:
        return error == ENOENT || error == ENOTDIR ? "no such file"
               : error == EACCES                   ? "permission denied"
               : error == EISDIR                   ? "is a folder"
                                                   : nullptr;
    case TOutcome::OutOpenFailed:
    case TOutcome::HtmAndOutOpenFailed:
        return error == ENOENT || error == ENOTDIR ? "no such folder"
               : error == EACCES                   ? "permission denied"
               : error == EROFS                    ? "read-only file system"
                                                   : nullptr;
    default:
        return nullptr;
    }
}

// A quota's own error, where the system tells it from a full disk.
#ifdef EDQUOT
constexpr int QuotaExceeded = EDQUOT;
#else
constexpr int QuotaExceeded = ENOSPC;
#endif

bool StatusSaysIt(TOutcome outcome, int error) {
    return outcome == TOutcome::OutWriteFailed &&
           (error == ENOSPC || error == QuotaExceeded || error == EFBIG);
}

// The status when the output could not be opened, after the template's own failure if any.
TOutcome OpenFailure(bool templateMissing) {
    return templateMissing ? TOutcome::HtmAndOutOpenFailed : TOutcome::OutOpenFailed;
}

} // namespace

namespace files {
namespace {

void NoteDocumentBytes(TFileResult& result, const TFileRead& document) {
    if (document.Opened && !document.TooLarge) {
        result.DocumentBytes = document.Size;
    }
}

// Ends `result` with the document's own problem and why: an empty file is no document, and one
// that exists may still not open (no descriptor left) or read.
void FailInput(TFileResult& result, TOutcome problem, const TFileRead& document) {
    FailOutput(result, problem, document.Failure);
    NoteDocumentBytes(result, document);
    if (document.Opened && !DocumentDetail(problem, document.Size).empty()) {
        result.Detail = DocumentDetail(problem, document.Size);
    }
}

} // namespace
namespace {

// Reads the inputs, opens `TOutput` at `job.Output` once they are known to be good, and
// converts into it. Gives the output when the job is done so far; otherwise nothing, with
// `result` saying why.
template <class TOutput>
std::unique_ptr<TOutput> RunJobInto(const TFileJob& job, const TConvertOptions& options,
                                    TFileResult& result) {
    constexpr bool isPage = std::is_same_v<TOutput, TAtomicFile>;
    TInputs inputs;
    if (const std::optional<TOutcome> problem = ReadInputs(job, options, !isPage, inputs)) {
        FailInput(result, *problem, inputs.Document);
        return nullptr;
    }
    NoteDocumentBytes(result, inputs.Document);
    const bool templateMissing = TemplateMissing(job, options, inputs);
    std::unique_ptr<TOutput> output;
    if constexpr (isPage) {
        bool nameIsNew = false;
        if (job.MakeOutputFolder && !templateMissing) {
            // One that cannot be made fails the page's creation, which says why.
            const std::string folder = FolderOf(job.Output);
            std::error_code ignored;
            const bool made = std::filesystem::create_directories(Utf8Path(folder), ignored);
            nameIsNew = job.MadeFolders != nullptr && job.MadeFolders->Note(folder, made);
        }
        output = std::make_unique<TAtomicFile>(job.Output, job.OutputTreeRoot,
                                               TTemporaryKind::NamelessWherePossible,
                                               InputFilesOf(job, options), nameIsNew);
        // Refused before anything else, as the document's own problem.
        if (!output->IsOpen() && output->Failure().Step == TargetIsAnInput) {
            FailInput(result, TOutcome::ReplacesInput, inputs.Document);
            return nullptr;
        }
    } else {
        output = std::make_unique<TOutput>(job.Output);
    }
    if (!output->IsOpen()) {
        FailOutput(result, OpenFailure(templateMissing), output->Failure(), job.Output);
        return nullptr;
    }
    if (templateMissing) {
        // A template that is missing says so by its status; one that failed as it was read
        // says why.
        const files::TFailure& failure = inputs.Template.Failure;
        FailOutput(result, TOutcome::HtmOpenFailed,
                   failure.Step == files::CannotRead ? failure
                                                     : files::TFailure{nullptr, failure.Error});
        return nullptr;
    }
    // A large output is written while the job decodes its next piece.
    const TByteSink toOutput = [&output, &result](std::string_view bytes) {
        const bool written = output->Write(bytes);
        result.OutputBytes += written ? bytes.size() : 0;
        return written;
    };
    TWriteBehind writer(toOutput);
    static_cast<TJobResult&>(result) =
        ConvertToBytes(inputs.Document.Bytes(), inputs.TemplateText, options,
                       [&writer](std::string_view bytes) { return writer.Write(bytes); });
    if (!writer.Finish() && result.Outcome == TOutcome::Done) {
        result.Outcome = TOutcome::OutWriteFailed;
    }
    if (result.Outcome == TOutcome::OutWriteFailed) {
        FailOutput(result, TOutcome::OutWriteFailed, output->Failure());
        // Nothing was written: the format's limit is the whole story.
        if (!result.FormatLimit.empty()) {
            result.Detail = result.FormatLimit;
        }
    }
    if (result.Outcome != TOutcome::Done) {
        return nullptr;
    }
    return output;
}

} // namespace

void FailOutput(TFileResult& result, TOutcome outcome, const TFailure& failure,
                const std::string& output) {
    result.Outcome = outcome;
    result.Error = failure.Error;
    result.Detail.clear();
    if (const char* reason = CommonReason(outcome, failure.Error)) {
        const bool aboutOutput =
            outcome == TOutcome::OutOpenFailed || outcome == TOutcome::HtmAndOutOpenFailed;
        result.Detail = aboutOutput && !output.empty() ? "cannot create " + output + ": " + reason
                                                       : std::string(reason);
        return;
    }
    if (failure.Step == nullptr || StatusSaysIt(outcome, failure.Error)) {
        return;
    }
    result.Detail = failure.Step;
    if (failure.Error != 0) {
        result.Detail += ": " + std::generic_category().message(failure.Error);
    }
}

void FailCommit(TFileResult& result, const TFailure& failure) {
    const bool folderChanged = failure.Step == FolderNowALink || failure.Step == FolderChanged;
    FailOutput(result, folderChanged ? TOutcome::OutOpenFailed : TOutcome::OutWriteFailed, failure);
}

std::unique_ptr<TAtomicFile> WritePage(const TFileJob& job, const TConvertOptions& options,
                                       TFileResult& result) {
    return RunJobInto<TAtomicFile>(job, options, result);
}

} // namespace files

TFileResult ConvertFile(const TFileJob& job, const TConvertOptions& options) {
    TFileResult result;
    try {
        const std::unique_ptr<files::TAtomicFile> page = files::WritePage(job, options, result);
        if (page && !page->Commit()) {
            files::FailCommit(result, page->Failure());
        } else if (page) {
            // The rename reaches the disk too, as a group's do.
            result.FolderFlushError = files::FlushFolder(files::FolderOf(job.Output)).Error;
        }
    } catch (...) {
        result = {};
        result.Outcome = TOutcome::Unexpected;
    }
    return result;
}

std::optional<std::string> ReadTemplateFile(const std::string& path, TFileResult& failure) {
    const files::TFileRead read = files::ReadWholeFile(path, INT64_MAX);
    if (!read.Opened) {
        files::FailOutput(failure, TOutcome::HtmOpenFailed, read.Failure);
        return std::nullopt;
    }
    return std::string(read.Bytes());
}

TFileResult ConvertFileToSink(const TFileJob& job, const TConvertOptions& options,
                              const TByteSink& sink) {
    TFileResult result;
    try {
        TInputs inputs;
        if (const std::optional<TOutcome> problem = ReadInputs(job, options, false, inputs)) {
            files::FailInput(result, *problem, inputs.Document);
        } else if (TemplateMissing(job, options, inputs)) {
            files::FailOutput(result, TOutcome::HtmOpenFailed,
                              {nullptr, inputs.Template.Failure.Error});
        } else {
            files::NoteDocumentBytes(result, inputs.Document);
            static_cast<TJobResult&>(result) =
                ConvertToBytes(inputs.Document.Bytes(), inputs.TemplateText, options,
                               [&sink, &result](std::string_view bytes) {
                                   const bool written = sink(bytes);
                                   result.OutputBytes += written ? bytes.size() : 0;
                                   return written;
                               });
        }
    } catch (...) {
        result = {};
        result.Outcome = TOutcome::Unexpected;
    }
    return result;
}

bool IsDeviceOrPipe(const std::string& path) {
    return files::IsDeviceOrPipe(path);
}

TFileResult ConvertFileToDevice(const TFileJob& job, const TConvertOptions& options) {
    TFileResult result;
    try {
        files::RunJobInto<files::TDeviceOutput>(job, options, result);
    } catch (...) {
        result = {};
        result.Outcome = TOutcome::Unexpected;
    }
    return result;
}

} // namespace parsetta
