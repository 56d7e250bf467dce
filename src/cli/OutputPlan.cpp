#include "OutputPlan.h"

#include <parsetta/Files.h>

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

// The name under which two spellings of one file compare equal ("a/../x.html", "./x.html").
std::string SameFileKey(const std::string& path) {
    std::error_code error;
    fs::path key = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error) {
        key = fs::absolute(path, error).lexically_normal();
    }
    return key.string();
}

} // namespace

std::vector<TDocumentTask> PlanDocuments(const TCliOptions& options) {
    std::map<std::string, std::string> writerOfOutput;
    std::vector<TDocumentTask> tasks;
    tasks.reserve(options.Documents.size());

    for (const std::string& document : options.Documents) {
        TDocumentTask task{document, {}, {}};
        if (!options.ToStandardOutput()) {
            task.OutFile = parsetta::OutputPathFor(document, options.Convert.Format);
            if (!options.OutputFile.empty()) {
                task.OutFile = options.OutputFile;
            } else if (!options.OutputDir.empty()) {
                task.OutFile =
                    (fs::path(options.OutputDir) /
                     fs::path(parsetta::OutputPathFor(document, options.Convert.Format)).filename())
                        .string();
            }
            const auto [entry, isFirst] =
                writerOfOutput.try_emplace(SameFileKey(task.OutFile), document);
            if (!isFirst) {
                task.ConflictsWith = entry->second;
            }
        }
        tasks.push_back(std::move(task));
    }
    return tasks;
}
