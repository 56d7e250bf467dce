// The product layer over the file layer: what a list of DOCUMENT and FOLDER arguments stands
// for, where each document's output goes, and the batch that converts them all on several
// threads. Every front end that converts many files (trd2html, Python's convert_files) asks it,
// so that they walk, name, refuse and report alike.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Files.h"
#include "Options.h"

namespace parsetta {

struct TBatchOptions {
    TConvertOptions Convert;
    // Empty means the built-in page for formats that take a template.
    std::string TemplateFile;
    // The template's content given in memory; then `TemplateFile` is only its name.
    std::optional<std::string> TemplateText;
    // "-" means standard output; empty means next to the document or in `OutputDir`.
    std::string OutputFile;
    // Empty means next to each document; otherwise each output goes into it, a FOLDER's tree
    // mirrored below it.
    std::string OutputDir;
    // Documents converted at once, at most: fewer where the process's descriptors or address
    // space would not hold them all.
    std::size_t Jobs = 1;
    // Once set, no further document is started and no further group of pages is put in place:
    // the pages waiting for their commit are discarded (their earlier outputs left as they
    // were) and only the documents finished before are reported. None: the batch runs to its
    // end.
    const std::atomic<bool>* Stop = nullptr;
    // Converts a document only when its output file is missing or older than the document or
    // the template file; the others are up to date and left as they are.
    bool Update = false;

    bool ToStandardOutput() const { return OutputFile == "-"; }
};

// A folder that gave no documents although it was meant to, or an output folder that could not
// be made.
struct TFolderProblem {
    std::string Folder;
    // "cannot read the folder (Permission denied)", "no .trd documents in this folder",
    // FolderNowALink; for an output folder, why it could not be made ("it is not a folder").
    std::string What;
};

// What a document's output is, decided once when the batch is planned.
enum class TOutputKind {
    // A page of a batch, flushed and put in place together with others.
    GroupPage,
    // A page flushed and renamed on its own: the only document's, or the file -o names.
    SinglePage,
    // An existing character device or named pipe that -o names, written into.
    Device,
    StandardOutput,
};

struct TDocumentTask {
    // The document as it is opened and named in messages ("archive/1370/a.trd").
    std::string Document;
    // Empty when the output goes to standard output.
    std::string OutFile;
    // The roots of the trees of `Document` and `OutFile` (`TFileJob`).
    std::size_t DocumentTreeRoot = std::string::npos;
    std::size_t OutFileTreeRoot = std::string::npos;
    // The earlier document whose output lands on the same file, by the file system's own rule
    // (one file by any spelling, in any letter case where the folder ignores it); empty when
    // there is none. Such a document is not converted, so that one document's output never
    // silently replaces another's.
    std::string ConflictsWith;
    // With `TBatchOptions::Update`: the output file is no older than the document and the
    // template, so the document is not converted.
    bool UpToDate = false;
    TOutputKind Output = TOutputKind::SinglePage;
};

struct TBatchPlan {
    // One task per document, in the order of the arguments, a FOLDER's documents in the order
    // of its walk.
    std::vector<TDocumentTask> Tasks;
    // Folders of the arguments that gave no documents, in the order met.
    std::vector<TFolderProblem> FolderProblems;
    // Output folders (`OutputDir` and the folders that mirror trees below it) that cannot be
    // made (a file has the name); their documents then fail on their own.
    std::vector<TFolderProblem> UnmadeFolders;
    // Set when `OutputDir` itself cannot be made: then nothing was walked or planned.
    std::optional<TFolderProblem> NoOutputDir;
};

// Reads the template file that `options.TemplateFile` names into `options.TemplateText`, once
// for every document of the batch, and checks that it holds the marker, so that a template
// that cannot serve fails the batch before any document instead of failing each. Gives why it
// cannot (`TOutcome::HtmOpenFailed` with its detail and error, or `TOutcome::NoMarker`), or
// nothing when it can, when its text is given already, when none is named or when the format
// takes none.
std::optional<TFileResult> LoadBatchTemplate(TBatchOptions& options);

// True when `argument` names a folder (or a link to one), which stands for its tree.
bool IsFolderArgument(const std::string& argument);

// Plans the batch for `arguments`. An argument that is not a folder is a document as it is,
// whatever its name (opening it tells whether it is one). A folder gives the files of its tree
// whose names end in ".trd" in any letter case (regular files and links to them), sorted by the
// bytes of their names within each folder, a subfolder's documents in its place among its
// siblings. Links to folders inside a tree are not followed, so no tree loops, and a folder
// swapped for a link while the tree is walked is not entered (a problem); the folder named as an
// argument may itself be a link. A folder that cannot be read, and a FOLDER whose tree holds no
// document, are problems; the walk goes on past them.
//
// Each output is named as the engine names outputs (`OutputPathFor`), then redirected by
// `OutputFile` or into `OutputDir` (into the document's subfolder below it, so that a tree is
// mirrored). No folder is made here: `RunBatch` makes each as its first page is written. An output
// that lands on the file of an earlier one (keyed by the output's own name: a link there is
// replaced, never written through) conflicts with it.
TBatchPlan PlanBatch(const std::vector<std::string>& arguments, const TBatchOptions& options);

// How one document of a batch ended.
struct TDocumentResult {
    // What the engine made of the document; meaningless when the task was not run.
    TJobResult Job;
    // False when the document was not given to the engine: its task conflicts with an earlier
    // one, or its output is up to date.
    bool Ran = true;
    // What the engine's status alone does not say (a rename refused, a pipe without a reader);
    // empty when the status says it all.
    std::string Detail;
    // The system's error number behind a failure where it gave one (`TFileResult::Error`).
    int Error = 0;
    // The system's reason when the output is in place but its folder could not be flushed to
    // the disk (a warning, not a failure); empty otherwise.
    std::string FolderNotFlushed = {};
    // The document's size when it was read, and the output's when it is in place.
    std::optional<std::uint64_t> DocumentBytes = {};
    std::optional<std::uint64_t> OutputBytes = {};
    // The output was up to date (`TDocumentTask::UpToDate`): neither converted nor failed.
    bool UpToDate = false;

    bool Converted() const { return Ran && Job.Outcome == TOutcome::Done; }
};

// Told about each document once its output is in place (or has failed), one call at a time;
// `index` is the task's place in the plan.
using TDocumentDone = std::function<void(std::size_t index, const TDocumentTask& task,
                                         const TDocumentResult& result)>;

// Converts every task, with at most `options.Jobs` documents at once, and returns when all are
// finished. Each document's output depends on nothing but that document and the options.
//
// Each task's output kind, decided when it was planned, says how it is written. Pages of the
// kind `GroupPage` are committed in groups (`TOutputGroup`), one group per worker, so that a
// batch pays one flush per group instead of one per page; a thread of its own commits the full
// groups while the workers convert on (on a file system held in memory only, whose flush waits
// for no disk, each worker commits its own groups of a few pages), and a document is reported
// when its group is committed.
// Every other task is converted and reported on its own. The folders below `OutputDir` are made
// as the first page goes into each, so that none is left empty. Before anything is written, the
// temporary pages that killed runs left in the output folders are removed (never a document or
// the template of this run). When fewer threads can be started than asked for, the batch goes
// on with those it has, the calling thread among them. Nothing thrown escapes: a document whose
// job throws is reported as "Unexpected error!", and the others go on.
void RunBatch(const std::vector<TDocumentTask>& tasks, const TBatchOptions& options,
              const TDocumentDone& onDone);

// The workers `RunBatch` would start for `wanted` documents at once: fewer where the process's
// descriptors or address space would not hold them all.
std::size_t BatchWorkers(std::size_t wanted);

// The stack each thread of a batch needs: its workers, its committer and a large page's writer.
// None of them recurses or keeps large buffers on its stack.
inline constexpr std::size_t ThreadStackSize = std::size_t{1} << 20;

// Makes `ThreadStackSize` the stack of every thread started from here on. At the default of
// 8 MiB each, a process limited in address space spends it on stacks and has none left for
// the documents, which then fail one by one. For programs; a library never sets it by itself.
void UseSmallThreadStacks();

} // namespace parsetta
