// The file layer on the byte core: documents and templates read from files, pages written to
// files that are replaced only when complete, alone or in groups that are flushed together.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core.h"
#include "OutputName.h"

namespace parsetta {

namespace files {
class TMadeFolders;
}

// Replaces the file at `path` with `bytes` as a page is replaced: written beside it, flushed and
// renamed over it, so that a failure leaves any earlier file whole and a link by that name is
// replaced, never written through. Refuses a `path` that is not a regular file or a link to
// one. False when nothing was replaced.
bool ReplaceFile(const std::string& path, std::string_view bytes);

// The details of a document or page whose folder in a tree is not the one it was found as:
// something was put in its place while the run went on (`TFileJob`). Arrays, not pointers to
// literals: each is one object whose address every file shares, so that a failure's step can be
// told by comparing pointers (copies of one literal need not share an address).
inline constexpr char FolderNowALink[] = "the folder changed during the run (now a link)";
inline constexpr char FolderChanged[] = "the folder changed during the run";

struct TFileJob {
    std::string Document;
    // The template file; not read when `TemplateText` is set or the output is text.
    std::string Template;
    // The template's content given in memory instead of a file.
    std::optional<std::string> TemplateText;
    std::string Output;
    // How many leading bytes of `Document`, and of `Output`, name the root of its tree: a folder
    // given by the user, whose name is taken as it is (through links). Each folder below the
    // root is entered on its own, only when it is a folder, never through a link: a folder of
    // the tree swapped for a link while the run goes on is refused with "the folder changed
    // during the run (now a link)", and nothing is read or written through it. npos (a file
    // named by the user): every folder of the path is the user's.
    std::size_t DocumentTreeRoot = std::string::npos;
    std::size_t OutputTreeRoot = std::string::npos;
    // Makes the output's folder, when missing, once the inputs are read and good, just before
    // the page is created in it: a document that fails leaves no empty folder behind.
    bool MakeOutputFolder = false;
    // The folders made so far by the batch this job is part of, shared by its jobs; none for a
    // job on its own. A page in a folder the batch made needs no look-up of its name.
    files::TMadeFolders* MadeFolders = nullptr;
};

// A job's result with what the status alone does not say. `Detail` is empty when the status is
// the whole story (a full disk, a folder that refuses new files, a missing document); otherwise
// it names the step that failed and the system's reason, for a program to print after the
// status: "cannot rename into place: Operation not permitted", "not a regular file",
// "no process reads the named pipe". The status texts themselves never change.
struct TFileResult : TJobResult {
    std::string Detail;
    // The document's size when it was read whole; none when it could not be.
    std::optional<std::uint64_t> DocumentBytes;
    // The bytes of output written (the whole page when the job is done).
    std::uint64_t OutputBytes = 0;
    // The system's error number behind a failure where it gave one, whether or not `Detail`
    // names it (ENOENT for a missing document, EISDIR for a folder given as one, ENOSPC for a
    // full disk): for a program that tells failures apart by it. 0 otherwise.
    int Error = 0;
    // Set on a page that is in place (the status is "done") but whose folder could not be
    // flushed to the disk afterwards: the system's error number. After a crash such a page may
    // be absent or its earlier content again. 0 otherwise.
    int FolderFlushError = 0;
};

// Reads the document and the template and replaces `job.Output` atomically: the page is written to
// a temporary file in the output's folder, nameless where the system allows, flushed to the disk
// and renamed over `job.Output`, and then the folder is flushed (a failure there leaves the page
// done, with `TFileResult::FolderFlushError` set). On every failure an earlier file at `job.Output`
// is left exactly as it was and no temporary file remains. An existing `job.Output` that is not a
// regular file (or a link to one) is refused with `TOutcome::OutOpenFailed` and left alone. A
// replaced page keeps the permission bits (0777) of the one it replaces, and its owner and group
// where this process may give them (otherwise it belongs to this process's user).
TFileResult ConvertFile(const TFileJob& job, const TConvertOptions& options);

// Reads the template file at `path` whole, as a job reads it. Nothing when it cannot be read,
// with `failure` saying why as a job's would (`TOutcome::HtmOpenFailed`, its detail and error).
std::optional<std::string> ReadTemplateFile(const std::string& path, TFileResult& failure);

// The same job with the output going to `sink`; `job.Output` is not used.
TFileResult ConvertFileToSink(const TFileJob& job, const TConvertOptions& options,
                              const TByteSink& sink);

// True when names that differ only in the case of ASCII letters name one file in the existing
// `folder` (a FAT or exFAT stick, an SMB share, a case-folding folder), as the folder itself
// answers: a fresh file of ours is created in it and looked up in the other case, then removed.
// False also when no file can be created there.
bool FolderIgnoresCase(const std::string& folder);

// The full path of the existing `folder` with its links (and on Windows its junctions) followed,
// as the system resolves it; nothing when it cannot be opened.
std::optional<std::string> ResolvedFolder(const std::string& folder);

// True when `path` names an existing character device or named pipe (through links).
bool IsDeviceOrPipe(const std::string& path);

// The same job written straight into the existing device or named pipe `job.Output`. A pipe
// that no process reads fails at once with `TOutcome::OutOpenFailed`, never waits.
TFileResult ConvertFileToDevice(const TFileJob& job, const TConvertOptions& options);

// How much a group holds before it should be committed: few enough pages that their open
// temporary files stay within the process's descriptors, few enough bytes that little is at
// risk and the page cache is not flooded, and pages no older than `Age`, so that a slow batch
// still shows its progress every so often.
struct TGroupLimits {
    std::size_t Pages = 256;
    std::uint64_t Bytes = std::uint64_t{64} << 20;
    std::chrono::milliseconds Age{1000};
};

// Pages written as a group and flushed to the disk together: one flush of each file system
// (syncfs on Linux; one fsync per page where that cannot report write errors) instead of one
// per page, which is most of the time of a batch of small pages. Each page is written to its
// own nameless temporary file as its job runs; `Commit` flushes them all, then puts each in
// place (linked to its name when new, renamed over the earlier page otherwise), then flushes
// the folders that changed. The promise of `ConvertFile` holds for every page: after a crash
// at any moment a page is absent, its earlier content, or the complete new page; a page whose
// flush or rename fails replaces nothing and is reported as "Failed to write OUT-file!", and
// the others are judged on their own. A page that is in place when its folder cannot be flushed
// is done, with `TFileResult::FolderFlushError` set. Used by one thread at a time (it may be filled
// on one and committed on another).
class TOutputGroup {
public:
    explicit TOutputGroup(TGroupLimits limits = {});
    // Pages not committed are discarded: no earlier output is touched.
    ~TOutputGroup();
    TOutputGroup(const TOutputGroup&) = delete;
    TOutputGroup& operator=(const TOutputGroup&) = delete;

    // Runs the job with its page held in the group. A job that fails before its page is
    // complete is finished at once; its result comes with the others at `Commit`.
    void Add(const TFileJob& job, const TConvertOptions& options);
    // True when the group has reached its limits and should be committed.
    bool Full() const;
    bool Empty() const;
    // True when the group's pages so far lie on a file system held in memory only, whose flush
    // waits for no disk: such a group gains nothing by waiting for more pages.
    bool FlushCostsNothing() const;
    // Flushes and renames every page, and gives the results in the order of `Add`. The group is
    // empty afterwards.
    std::vector<TFileResult> Commit();

private:
    struct TPages;
    TGroupLimits Limits;
    std::unique_ptr<TPages> Pages;
};

// Removes from `folder` ("" for the working folder, otherwise ending in "/" or not) the
// temporary pages that killed runs left, and only what it can prove to be one: a regular file
// named as this layer names temporary pages (".parsetta-", sixteen letters or digits, ".tmp"),
// carrying the extended attribute this layer sets on each when it creates it, owned by this
// user, that no living writer holds (each writer keeps an exclusive flock on its temporary
// file) and that is none of `inputs` (the run's documents and template, compared as files, not
// as names). Links, named pipes and other special files are never opened. On a file system
// without extended attributes nothing is removed. Returns how many were removed.
std::size_t RemoveLeftoverTemporaries(const std::string& folder,
                                      const std::vector<std::string>& inputs = {});

// Installs handlers for SIGINT, SIGTERM and SIGHUP (those not ignored) that remove the
// temporary pages that have a name at that moment, then end the process by the same signal.
// For programs; a library never installs it by itself.
void RemoveTemporariesOnSignals();

} // namespace parsetta
