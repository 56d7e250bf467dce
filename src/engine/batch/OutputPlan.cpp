// Decides, before anything is converted, where each document's output goes.
#include <parsetta/Batch.h>
#include <parsetta/Formats.h>
#include <parsetta/Utf8Path.h>

#include "DocumentTree.h"
#include "SameOutput.h"

#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

namespace parsetta {
namespace {

namespace fs = std::filesystem;

// Why `dir` cannot be an output folder, as the user would put it; empty when it is one or can
// be made. Nothing is made here: a folder is made when a page is written into it.
std::string OutputFolderProblem(const std::string& dir) {
    std::error_code error;
    const fs::path path = Utf8Path(dir);
    const fs::file_status target = fs::status(path, error);
    if (fs::is_symlink(fs::symlink_status(path, error)) && !fs::exists(target)) {
        return "it is a broken link";
    }
    if (fs::exists(target)) {
        return fs::is_directory(target) ? std::string() : "it is not a folder";
    }
    // The nearest name above it that exists must be a folder to make it in.
    for (fs::path above = path.parent_path(); !above.empty(); above = above.parent_path()) {
        const fs::file_status status = fs::status(above, error);
        if (fs::exists(status)) {
            return fs::is_directory(status)
                       ? std::string()
                       : std::make_error_code(std::errc::not_a_directory).message();
        }
        if (above == above.parent_path()) {
            break;
        }
    }
    return {};
}

// Checks the folders below the output folder that mirror the trees of FOLDER arguments, each
// once. One that cannot be made is named; its documents then fail on their own.
void CheckMirroredFolders(TBatchPlan& plan) {
    std::set<std::string> folders;
    for (const TDocumentTask& task : plan.Tasks) {
        folders.insert(Utf8String(Utf8Path(task.OutFile).parent_path()));
    }
    for (const std::string& folder : folders) {
        if (std::string problem = OutputFolderProblem(folder); !problem.empty()) {
            plan.UnmadeFolders.push_back({folder, std::move(problem)});
        }
    }
}

// Where the output of `document` goes, and the root of its tree there.
void NameOutput(const batch::TInputDocument& document, const TBatchOptions& options,
                TDocumentTask& task) {
    task.OutFile = OutputPathFor(document.Path, options.Convert.Format);
    // Beside its document, the output is in the document's tree.
    task.OutFileTreeRoot = document.TreeRoot;
    if (!options.OutputFile.empty()) {
        task.OutFile = options.OutputFile;
        task.OutFileTreeRoot = std::string::npos;
    } else if (!options.OutputDir.empty()) {
        // The mirrored tree is rooted in the output folder.
        const std::string& dir = options.OutputDir;
        task.OutFile = Utf8String(Utf8Path(dir) / Utf8Path(document.Subfolder) /
                                  Utf8Path(task.OutFile).filename());
        task.OutFileTreeRoot = document.Subfolder.empty() ? std::string::npos : dir.size();
    }
}

// A document refused for its conflict writes nothing; it is planned as a page of its own.
TOutputKind OutputKindOf(const TBatchOptions& options, const TDocumentTask& task) {
    if (options.ToStandardOutput()) {
        return TOutputKind::StandardOutput;
    }
    if (!options.OutputFile.empty()) {
        return IsDeviceOrPipe(task.OutFile) ? TOutputKind::Device : TOutputKind::SinglePage;
    }
    return task.ConflictsWith.empty() ? TOutputKind::GroupPage : TOutputKind::SinglePage;
}

// When `path` was last written; none when it is not a file that can be looked at.
std::optional<fs::file_time_type> WrittenAt(const std::string& path) {
    std::error_code error;
    const fs::file_time_type time = fs::last_write_time(Utf8Path(path), error);
    return error ? std::nullopt : std::optional(time);
}

// The output of `task` is a regular file written no earlier than its document and the template.
bool IsUpToDate(const TBatchOptions& options, const TDocumentTask& task) {
    std::error_code error;
    const std::optional<fs::file_time_type> output = WrittenAt(task.OutFile);
    if (!output || !fs::is_regular_file(Utf8Path(task.OutFile), error)) {
        return false;
    }
    const std::optional<fs::file_time_type> document = WrittenAt(task.Document);
    if (!document || *output < *document) {
        return false;
    }
    if (options.TemplateFile.empty() || !FormatInfo(options.Convert.Format).TakesTemplate) {
        return true;
    }
    const std::optional<fs::file_time_type> page = WrittenAt(options.TemplateFile);
    return page && *output >= *page;
}

} // namespace

TBatchPlan PlanBatch(const std::vector<std::string>& arguments, const TBatchOptions& options) {
    TBatchPlan plan;
    if (!options.OutputDir.empty()) {
        if (std::string problem = OutputFolderProblem(options.OutputDir); !problem.empty()) {
            plan.NoOutputDir = TFolderProblem{options.OutputDir, std::move(problem)};
            return plan;
        }
    }
    batch::TDocumentList found = batch::FindDocuments(arguments);
    plan.FolderProblems = std::move(found.Problems);
    plan.Tasks.reserve(found.Documents.size());
    for (const batch::TInputDocument& document : found.Documents) {
        TDocumentTask& task = plan.Tasks.emplace_back();
        task.Document = document.Path;
        task.DocumentTreeRoot = document.TreeRoot;
        if (!options.ToStandardOutput()) {
            NameOutput(document, options, task);
        }
    }
    if (!options.OutputDir.empty()) {
        CheckMirroredFolders(plan);
    }
    batch::TOutputClaims claims;
    for (std::size_t i = 0; i < plan.Tasks.size(); ++i) {
        TDocumentTask& task = plan.Tasks[i];
        if (!options.ToStandardOutput()) {
            if (const std::optional<std::size_t> earlier = claims.Claim(task.OutFile, i)) {
                task.ConflictsWith = plan.Tasks[*earlier].Document;
            }
        }
        task.Output = OutputKindOf(options, task);
        // Standard output and devices are always written.
        const bool page =
            task.Output == TOutputKind::GroupPage || task.Output == TOutputKind::SinglePage;
        if (options.Update && page && task.ConflictsWith.empty() && IsUpToDate(options, task)) {
            task.UpToDate = true;
            task.Output = TOutputKind::SinglePage;
        }
    }
    // One page alone gains nothing from a group.
    if (plan.Tasks.size() == 1 && plan.Tasks.front().Output == TOutputKind::GroupPage) {
        plan.Tasks.front().Output = TOutputKind::SinglePage;
    }
    return plan;
}

} // namespace parsetta
