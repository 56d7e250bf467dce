#include "DocumentJob.h"

#include "DefaultTemplate.h"

#include <cstdio>

#include <parsetta/Files.h>

namespace {

bool WriteToStandardOutput(std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

} // namespace

std::string ConvertDocument(const TCliOptions& options, const TDocumentTask& task) {
    if (!task.ConflictsWith.empty()) {
        return task.OutFile + " is already the output of " + task.ConflictsWith;
    }

    parsetta::TFileJob job{task.Document, options.TemplateFile, std::nullopt, task.OutFile};
    if (options.TemplateFile.empty()) {
        job.TemplateText = std::string(DefaultTemplateText());
    }
    const parsetta::TConvertOptions& convert = options.Convert;

    if (options.ToStandardOutput()) {
        parsetta::TJobResult result =
            parsetta::ConvertFileToSink(job, convert, WriteToStandardOutput);
        // Buffered bytes that cannot reach their reader are a failed write too.
        if (result.Outcome == parsetta::TOutcome::Done && std::fflush(stdout) != 0) {
            result.Outcome = parsetta::TOutcome::OutWriteFailed;
        }
        return std::string(parsetta::StatusText(result.Outcome));
    }
    return std::string(parsetta::StatusText(parsetta::ConvertFile(job, convert).Outcome));
}
