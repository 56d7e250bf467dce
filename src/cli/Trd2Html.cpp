#include "Trd2Html.h"

#include "BatchRunner.h"
#include "DocumentTree.h"
#include "OutputPlan.h"
#include "ProgressReport.h"
#include "ShownName.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <sys/resource.h>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Why `dir` cannot be the output folder, as the user would put it; empty when it is one now.
std::string OutputDirProblem(const std::string& dir) {
    std::error_code error;
    const fs::file_status target = fs::status(dir, error);
    if (fs::is_symlink(fs::symlink_status(dir, error)) && !fs::exists(target)) {
        return "it is a broken link";
    }
    if (fs::exists(target) && !fs::is_directory(target)) {
        return "it is not a folder";
    }
    fs::create_directories(dir, error);
    return error ? error.message() : std::string();
}

bool CreateOutputDir(const std::string& dir) {
    const std::string problem = OutputDirProblem(dir);
    if (!problem.empty()) {
        std::fprintf(stderr, "trd2html: cannot create output folder %s: %s\n",
                     ShownName(dir).c_str(), problem.c_str());
        return false;
    }
    return true;
}

// The folders below the output folder that mirror the trees of FOLDER arguments, each once. A
// folder that cannot be made is named; its documents then fail on their own.
void CreateMirroredFolders(const std::vector<TDocumentTask>& tasks) {
    std::set<std::string> folders;
    for (const TDocumentTask& task : tasks) {
        folders.insert(fs::path(task.OutFile).parent_path().string());
    }
    for (const std::string& folder : folders) {
        CreateOutputDir(folder);
    }
}

// A batch holds many temporary pages open at once: it may use every descriptor the system lets
// it have, not just the soft limit's usual 1024. Where the limit cannot be raised, the batch
// keeps within it as it is.
void RaiseDescriptorLimit() {
    rlimit descriptors{};
    if (::getrlimit(RLIMIT_NOFILE, &descriptors) == 0 &&
        descriptors.rlim_cur < descriptors.rlim_max) {
        descriptors.rlim_cur = descriptors.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &descriptors);
    }
}

} // namespace

TExitStatus RunTrd2Html(const TCliOptions& options) {
    RaiseDescriptorLimit();
    if (!options.OutputDir.empty() && !CreateOutputDir(options.OutputDir)) {
        return ExitSomeFailed;
    }
    const TDocumentList found = FindDocuments(options.Documents);
    for (const TFolderProblem& problem : found.Problems) {
        std::fprintf(stderr, "trd2html: %s: %s\n", ShownName(problem.Folder).c_str(),
                     problem.What.c_str());
    }
    const std::vector<TDocumentTask> tasks = PlanDocuments(found.Documents, options);
    if (!options.OutputDir.empty()) {
        CreateMirroredFolders(tasks);
    }

    const bool drawBar = !options.Quiet && tasks.size() > 1 && isatty(STDERR_FILENO) == 1;
    TProgressReport report(stderr, tasks.size(), drawBar, !options.Quiet);
    RunBatch(tasks, options, [&report](const TDocumentTask& task, const TDocumentResult& result) {
        report.DocumentDone(task.Document, result);
    });
    report.Finish();
    return report.FailedCount() == 0 && found.Problems.empty() ? ExitAllConverted : ExitSomeFailed;
}
