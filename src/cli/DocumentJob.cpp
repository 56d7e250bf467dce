#include "DocumentJob.h"

#include "DefaultTemplate.h"
#include "ShownName.h"

#include <cstdio>

#include <parsetta/Files.h>

namespace {

bool WriteToStandardOutput(std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

} // namespace

TDocumentResult ConvertDocument(const TCliOptions& options, const TDocumentTask& task) {
    if (!task.ConflictsWith.empty()) {
        return {{},
                ShownName(task.OutFile) + " is already the output of " +
                    ShownName(task.ConflictsWith)};
    }

    parsetta::TFileJob job{task.Document, options.TemplateFile, std::nullopt, task.OutFile};
    // Text has no page around it, so it needs no template.
    if (options.TemplateFile.empty() && options.Convert.Format == parsetta::TOutputFormat::Html) {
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
        return {result, {}};
    }
    return {parsetta::ConvertFile(job, convert), {}};
}
