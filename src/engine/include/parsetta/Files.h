// The file layer on the byte core: documents and templates read from files, pages written to
// files that are replaced only when complete.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Core.h"

namespace parsetta {

// The output path of a document: its path up to the last "." of its file name, then "html"
// (or "txt" for text). "a/letter.trd" gives "a/letter.html"; "a.b/letter" gives "a.b/letter.html".
std::string OutputPathFor(std::string_view documentPath,
                          TOutputFormat format = TOutputFormat::Html);

struct TFileJob {
    std::string Document;
    // The template file; not read when `TemplateText` is set or the output is text.
    std::string Template;
    // The template's content given in memory instead of a file.
    std::optional<std::string> TemplateText;
    std::string Output;
};

// Reads the document and the template and replaces `job.Output` atomically: on every failure
// an earlier file at `job.Output` is left exactly as it was.
TJobResult ConvertFile(const TFileJob& job, const TConvertOptions& options);

// The same job with the output going to `sink`; `job.Output` is not used.
TJobResult ConvertFileToSink(const TFileJob& job, const TConvertOptions& options,
                             const TByteSink& sink);

} // namespace parsetta
