#include "OutputPlan.h"

#include <parsetta/Files.h>

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

// The name under which two spellings of one file compare equal ("a/../x.html", "./x.html").
std::string SameFileKey(const fs::path& path) {
    std::error_code error;
    fs::path key = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error) {
        key = fs::absolute(path, error).lexically_normal();
    }
    return key.string();
}

// `SameFileKey` for the outputs of a batch, which mostly share a few folders: each folder is
// resolved once, and only an output that is itself a link, or names no file of its own, is
// resolved in full. Resolving every path through every folder above it cost a dozen system
// calls per document.
class TSameFileKeys {
public:
    std::string Of(const std::string& output) {
        const fs::path path(output);
        std::error_code error;
        const fs::path name = path.filename();
        if (name.empty() || name == "." || name == ".." ||
            fs::is_symlink(fs::symlink_status(path, error))) {
            return SameFileKey(path);
        }
        const std::string folder = path.parent_path().string();
        auto known = Folders.find(folder);
        if (known == Folders.end()) {
            known = Folders.emplace(folder, SameFileKey(folder.empty() ? "." : folder)).first;
        }
        return (fs::path(known->second) / name).string();
    }

private:
    std::map<std::string, std::string> Folders;
};

// A document refused for its conflict writes nothing; it is planned as a page of its own.
TOutputKind OutputKindOf(const TCliOptions& options, const TDocumentTask& task) {
    if (options.ToStandardOutput()) {
        return TOutputKind::StandardOutput;
    }
    if (!options.OutputFile.empty()) {
        return parsetta::IsDeviceOrPipe(task.OutFile) ? TOutputKind::Device
                                                      : TOutputKind::SinglePage;
    }
    return task.ConflictsWith.empty() ? TOutputKind::GroupPage : TOutputKind::SinglePage;
}

} // namespace

std::vector<TDocumentTask> PlanDocuments(const std::vector<TInputDocument>& documents,
                                         const TCliOptions& options) {
    std::map<std::string, std::string> writerOfOutput;
    TSameFileKeys keys;
    std::vector<TDocumentTask> tasks;
    tasks.reserve(documents.size());

    for (const auto& [document, subfolder, treeRoot] : documents) {
        TDocumentTask task;
        task.Document = document;
        task.DocumentTreeRoot = treeRoot;
        if (!options.ToStandardOutput()) {
            task.OutFile = parsetta::OutputPathFor(document, options.Convert.Format);
            // Beside its document, the page is in the document's tree.
            task.OutFileTreeRoot = treeRoot;
            if (!options.OutputFile.empty()) {
                task.OutFile = options.OutputFile;
                task.OutFileTreeRoot = std::string::npos;
            } else if (!options.OutputDir.empty()) {
                // The mirrored tree is rooted in DIR.
                const std::string dir = fs::path(options.OutputDir).string();
                task.OutFile =
                    (fs::path(dir) / subfolder /
                     fs::path(parsetta::OutputPathFor(document, options.Convert.Format)).filename())
                        .string();
                task.OutFileTreeRoot = subfolder.empty() ? std::string::npos : dir.size();
            }
            const auto [entry, isFirst] =
                writerOfOutput.try_emplace(keys.Of(task.OutFile), document);
            if (!isFirst) {
                task.ConflictsWith = entry->second;
            }
        }
        task.Output = OutputKindOf(options, task);
        tasks.push_back(std::move(task));
    }
    // One page alone gains nothing from a group.
    if (tasks.size() == 1 && tasks.front().Output == TOutputKind::GroupPage) {
        tasks.front().Output = TOutputKind::SinglePage;
    }
    return tasks;
}
