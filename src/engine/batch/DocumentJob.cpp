#include "DocumentJob.h"

#include <parsetta/BuiltInPage.h>
#include <parsetta/Formats.h>
#include <parsetta/Utf8Path.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

namespace parsetta::batch {
namespace {

bool WriteToStandardOutput(std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

} // namespace

TFileJob FileJobFor(const TBatchOptions& options, const TDocumentTask& task) {
    TFileJob job{task.Document, options.TemplateFile,  options.TemplateText,
                 task.OutFile,  task.DocumentTreeRoot, task.OutFileTreeRoot};
    // The folders of a mirrored tree are made as their first page is.
    job.MakeOutputFolder = !options.OutputDir.empty();
    // Text and the editable documents have no page around them, so they need no template.
    if (!job.TemplateText && options.TemplateFile.empty() &&
        FormatInfo(options.Convert.Format).TakesTemplate) {
        job.TemplateText = std::string(BuiltInPage());
    }
    return job;
}

TDocumentResult DocumentResultOf(const TFileResult& result) {
    TDocumentResult document{result, true, result.Detail, result.Error,
                             result.FolderFlushError != 0
                                 ? std::generic_category().message(result.FolderFlushError)
                                 : std::string()};
    document.DocumentBytes = result.DocumentBytes;
    if (result.Outcome == TOutcome::Done) {
        document.OutputBytes = result.OutputBytes;
    }
    return document;
}

TDocumentResult ConvertDocument(const TBatchOptions& options, const TDocumentTask& task) {
    if (!task.ConflictsWith.empty()) {
        return {{}, false, {}};
    }
    if (task.UpToDate) {
        TDocumentResult result{{}, false, {}};
        result.UpToDate = true;
        std::error_code error;
        for (const auto& [path, bytes] : {std::pair{&task.Document, &result.DocumentBytes},
                                          std::pair{&task.OutFile, &result.OutputBytes}}) {
            if (const std::uintmax_t size = std::filesystem::file_size(Utf8Path(*path), error);
                !error) {
                *bytes = size;
            }
        }
        return result;
    }
    const TFileJob job = FileJobFor(options, task);
    const TConvertOptions& convert = options.Convert;

    switch (task.Output) {
    case TOutputKind::StandardOutput: {
        TFileResult result = ConvertFileToSink(job, convert, WriteToStandardOutput);
        // Buffered bytes that cannot reach their reader are a failed write too.
        if (result.Outcome == TOutcome::Done && std::fflush(stdout) != 0) {
            result.Outcome = TOutcome::OutWriteFailed;
        }
        if (!result.FormatLimit.empty()) {
            result.Detail = result.FormatLimit;
        }
        return DocumentResultOf(result);
    }
    // A device or named pipe named by -o (/dev/null, a FIFO a reader waits on) is written
    // into as standard output is; the engine would refuse to replace it.
    case TOutputKind::Device:
        return DocumentResultOf(ConvertFileToDevice(job, convert));
    case TOutputKind::GroupPage:
    case TOutputKind::SinglePage:
        break;
    }
    return DocumentResultOf(ConvertFile(job, convert));
}

} // namespace parsetta::batch
