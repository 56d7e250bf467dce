#include "DocumentJob.h"

#include "DefaultTemplate.h"

#include <cstdio>

namespace {

bool WriteToStandardOutput(std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

} // namespace

std::string ConvertDocument(TConverter& converter, const TCliOptions& options,
                            const TDocumentTask& task) {
    if (!task.ConflictsWith.empty()) {
        return task.OutFile + " is already the output of " + task.ConflictsWith;
    }

    converter.SetFiles(task.Document, options.TemplateFile);
    if (options.TemplateFile.empty()) {
        converter.SetTemplateText(std::string(DefaultTemplateText()));
    }
    converter.SetYeh(options.FarsiYeh);
    converter.IgnoreFontSize = !options.FontSize;

    if (options.ToStandardOutput()) {
        std::string status =
            converter.ConvertToSink(options.NumberParagraphs, WriteToStandardOutput);
        // Buffered bytes that cannot reach their reader are a failed write too.
        if (status == Status::Done && std::fflush(stdout) != 0) {
            status = Status::OutWriteFailed;
        }
        return status;
    }
    converter.OutFile = task.OutFile;
    return converter.Convert(options.NumberParagraphs);
}
