#include "DocumentJob.h"

#include "DefaultTemplate.h"

#include <cstdio>

namespace {

bool WriteToStandardOutput(std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

} // namespace

parsetta::TFileJob FileJobFor(const TCliOptions& options, const TDocumentTask& task) {
    parsetta::TFileJob job{task.Document, options.TemplateFile, std::nullopt, task.OutFile};
    if (options.TemplateFile.empty()) {
        job.TemplateText = std::string(DefaultTemplateText());
    }
    return job;
}

bool GoesIntoGroup(const TCliOptions& options, const TDocumentTask& task) {
    return task.ConflictsWith.empty() && options.OutputFile.empty();
}

TDocumentResult DocumentResultOf(const parsetta::TFileResult& result) {
    return {std::string(parsetta::StatusText(result.Outcome)), result.Detail};
}

TDocumentResult ConvertDocument(const TCliOptions& options, const TDocumentTask& task) {
    if (!task.ConflictsWith.empty()) {
        return {task.OutFile + " is already the output of " + task.ConflictsWith, {}};
    }
    const parsetta::TFileJob job = FileJobFor(options, task);
    const parsetta::TConvertOptions& convert = options.Convert;

    if (options.ToStandardOutput()) {
        parsetta::TJobResult result =
            parsetta::ConvertFileToSink(job, convert, WriteToStandardOutput);
        // Buffered bytes that cannot reach their reader are a failed write too.
        if (result.Outcome == parsetta::TOutcome::Done && std::fflush(stdout) != 0) {
            result.Outcome = parsetta::TOutcome::OutWriteFailed;
        }
        return {std::string(parsetta::StatusText(result.Outcome)), {}};
    }
    // A device or named pipe named by -o (/dev/null, a FIFO a reader waits on) is written
    // into as standard output is; the engine would refuse to replace it.
    if (!options.OutputFile.empty() && parsetta::IsDeviceOrPipe(task.OutFile)) {
        return DocumentResultOf(parsetta::ConvertFileToDevice(job, convert));
    }
    return DocumentResultOf(parsetta::ConvertFile(job, convert));
}
