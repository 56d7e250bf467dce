// The file job's steps that the single page and the group of pages share.
#pragma once

#include <memory>

#include <parsetta/Files.h>

#include "FileLayer.h"

namespace parsetta::files {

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
