// The file job's steps that the single page and the group of pages share.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>

#include <parsetta/Files.h>

#include "FileLayer.h"

namespace parsetta::files {

// The output folders that one batch has made. Each held nothing when it was made, so a name
// that the batch has not given yet in it is new: only another program could have made it
// since, and then the page's link finds it there and the page replaces it by a rename, as it
// replaces any file that appears after its target was looked up. On a file system that keeps
// no record of absent names (tmpfs), that look-up waited for the folder's lock at every page.
class TMadeFolders {
public:
    // Notes `folder` when this job `made` it; gives whether the batch made it, now or before.
    bool Note(const std::string& folder, bool made) {
        std::lock_guard lock(Mutex);
        if (made) {
            Folders.insert(folder);
            return true;
        }
        return Folders.contains(folder);
    }

private:
    std::mutex Mutex;
    std::unordered_set<std::string> Folders;
};

// Reads the inputs and writes the page into its temporary file, not yet flushed. Gives the
// page when the job has got that far; otherwise nothing, with `result` saying why.
std::unique_ptr<TAtomicFile> WritePage(const TFileJob& job, const TConvertOptions& options,
                                       TFileResult& result);

// Ends `result` with `outcome`, and with the failure's detail where the status alone does not
// say what happened: a common reason in a few words ("no such file", "permission denied"), for
// an output that could not be created with its name (`output`) before it, otherwise the failed
// step and the system's message.
void FailOutput(TFileResult& result, TOutcome outcome, const TFailure& failure,
                const std::string& output = {});

// Ends `result` with the failure of a page's flush or of putting it in place: a write that
// failed, or an output folder that is no longer the one the page was written in.
void FailCommit(TFileResult& result, const TFailure& failure);

} // namespace parsetta::files
