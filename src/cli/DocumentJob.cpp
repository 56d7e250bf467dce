#include "DocumentJob.h"

#include "ShownName.h"
#include <parsetta/BuiltInPage.h>
#include <parsetta/Formats.h>

#include <cstdio>
#include <system_error>

namespace {

bool WriteToStandardOutput(std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

} // namespace

parsetta::TFileJob FileJobFor(const TCliOptions& options, const TDocumentTask& task) {
    parsetta::TFileJob job{task.Document, options.TemplateFile,  std::nullopt,
                           task.OutFile,  task.DocumentTreeRoot, task.OutFileTreeRoot};
    // Text and the editable documents have no page around them, so they need no template.
    if (options.TemplateFile.empty() &&
        parsetta::FormatInfo(options.Convert.Format).TakesTemplate) {
        job.TemplateText = std::string(parsetta::BuiltInPage());
    }
    return job;
}

TDocumentResult DocumentResultOf(const parsetta::TFileResult& result) {
    return {result,
            {},
            result.Detail,
            result.FolderFlushError != 0 ? std::generic_category().message(result.FolderFlushError)
                                         : std::string()};
}

TDocumentResult ConvertDocument(const TCliOptions& options, const TDocumentTask& task) {
    if (!task.ConflictsWith.empty()) {
        return {{},
                ShownName(task.OutFile) + " is already the output of " +
                    ShownName(task.ConflictsWith),
                {}};
    }
    const parsetta::TFileJob job = FileJobFor(options, task);
    const parsetta::TConvertOptions& convert = options.Convert;

    switch (task.Output) {
    case TOutputKind::StandardOutput: {
        parsetta::TJobResult result =
            parsetta::ConvertFileToSink(job, convert, WriteToStandardOutput);
        // Buffered bytes that cannot reach their reader are a failed write too.
        if (result.Outcome == parsetta::TOutcome::Done && std::fflush(stdout) != 0) {
            result.Outcome = parsetta::TOutcome::OutWriteFailed;
        }
        return {result, {}, {}};
    }
    // A device or named pipe named by -o (/dev/null, a FIFO a reader waits on) is written
    // into as standard output is; the engine would refuse to replace it.
    case TOutputKind::Device:
        return DocumentResultOf(parsetta::ConvertFileToDevice(job, convert));
    case TOutputKind::GroupPage:
    case TOutputKind::SinglePage:
        break;
    }
    return DocumentResultOf(parsetta::ConvertFile(job, convert));
}
