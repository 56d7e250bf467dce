// How one document of a batch ended, as the report needs it.
#pragma once

#include <string>

#include <parsetta/Files.h>

struct TDocumentResult {
    // What the engine made of the document; meaningless when `Refusal` is set.
    parsetta::TJobResult Job;
    // Why trd2html did not give the document to the engine at all, as shown to the user (names
    // already escaped); empty when it did.
    std::string Refusal;
    // What the engine's status alone does not say (a rename refused, a pipe without a reader);
    // empty when the status says it all.
    std::string Detail;
    // The system's reason when the output is in place but its folder could not be flushed to the
    // disk (a warning, not a failure); empty otherwise.
    std::string FolderNotFlushed = {};

    bool Converted() const { return Refusal.empty() && Job.Outcome == parsetta::TOutcome::Done; }
};
