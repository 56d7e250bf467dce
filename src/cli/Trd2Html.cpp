#include "Trd2Html.h"

#include "BatchRunner.h"
#include "OutputPlan.h"
#include "ProgressReport.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

bool CreateOutputDir(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "trd2html: cannot create %s: %s\n", dir.c_str(),
                     error.message().c_str());
        return false;
    }
    return true;
}

} // namespace

TExitStatus RunTrd2Html(const TCliOptions& options) {
    if (!options.OutputDir.empty() && !CreateOutputDir(options.OutputDir)) {
        return ExitSomeFailed;
    }
    const std::vector<TDocumentTask> tasks = PlanDocuments(options);

    const bool drawBar = !options.Quiet && tasks.size() > 1 && isatty(STDERR_FILENO) == 1;
    TProgressReport report(stderr, tasks.size(), drawBar, !options.Quiet);
    RunBatch(
        tasks, options,
        [&report](const TDocumentTask& task, const std::string& status,
                  const std::string& /*detail*/) { report.DocumentDone(task.Document, status); });
    report.Finish();
    return report.FailedCount() == 0 ? ExitAllConverted : ExitSomeFailed;
}
