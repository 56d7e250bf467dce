// Group commit: the pages of a group are flushed by one flush of their file system, then
// renamed into place, then their folders are flushed. Each page's own flush stays the way out
// when the file system's flush cannot vouch for every page.
#include <parsetta/Files.h>

#include "FileJob.h"

#include <map>

namespace parsetta {
namespace {

struct TPage {
    TFileResult Result;
    // The page waiting for its commit; empty once it failed or was committed.
    std::unique_ptr<files::TAtomicFile> Output;
};

void FailPage(TPage& page, const files::TFailure& failure) {
    files::FailCommit(page.Result, failure);
    page.Output.reset();
}

// Flushes every waiting page: one flush per file system, through the page opened first on it
// (a flush reports the write errors since its descriptor was opened, so the earliest descriptor
// covers every page of the group). Where that flush fails or cannot report errors, each page
// of that file system is flushed on its own, which tells the failed pages from the others.
void FlushPages(std::vector<TPage>& pages) {
    std::map<files::TVolumeId, bool> flushedVolumes;
    for (TPage& page : pages) {
        if (page.Output) {
            const files::TVolumeId volume = page.Output->Volume();
            if (!flushedVolumes.contains(volume)) {
                flushedVolumes[volume] = files::FlushFileSystemOf(page.Output->Descriptor());
            }
        }
    }
    for (TPage& page : pages) {
        if (page.Output && !flushedVolumes[page.Output->Volume()] && !page.Output->Flush()) {
            FailPage(page, page.Output->Failure());
        }
    }
}

// Renames the flushed pages into place and flushes the folders whose entries changed, so that
// a done page is there after a crash too. A page in place stays done when its folder cannot be
// flushed; its result says so.
void PublishPages(std::vector<TPage>& pages) {
    std::map<std::string, std::vector<TPage*>> pagesByFolder;
    for (TPage& page : pages) {
        if (!page.Output) {
            continue;
        }
        if (!page.Output->Publish()) {
            FailPage(page, page.Output->Failure());
            continue;
        }
        pagesByFolder[files::FolderOf(page.Output->Target())].push_back(&page);
        page.Output.reset();
    }
    for (const auto& [folder, published] : pagesByFolder) {
        if (const int error = files::FlushFolder(folder).Error) {
            for (TPage* page : published) {
                page->Result.FolderFlushError = error;
            }
        }
    }
}

} // namespace

struct TOutputGroup::TPages {
    std::vector<TPage> List;
    std::uint64_t Bytes = 0;
    std::chrono::steady_clock::time_point FirstAdded;
    // Every page so far lies on a file system held in memory only.
    bool InMemoryOnly = true;
};

TOutputGroup::TOutputGroup(TGroupLimits limits)
    : Limits(limits), Pages(std::make_unique<TPages>()) {}

TOutputGroup::~TOutputGroup() = default;

void TOutputGroup::Add(const TFileJob& job, const TConvertOptions& options) {
    if (Pages->List.empty()) {
        Pages->FirstAdded = std::chrono::steady_clock::now();
    }
    TPage& page = Pages->List.emplace_back();
    try {
        page.Output = files::WritePage(job, options, page.Result);
        if (page.Output) {
            Pages->Bytes += page.Output->Size();
            Pages->InMemoryOnly =
                Pages->InMemoryOnly && files::HeldInMemoryOnly(page.Output->Descriptor());
        }
    } catch (...) {
        page.Output.reset();
        page.Result = {};
        page.Result.Outcome = TOutcome::Unexpected;
    }
}

bool TOutputGroup::Full() const {
    return Pages->List.size() >= Limits.Pages || Pages->Bytes >= Limits.Bytes ||
           (!Pages->List.empty() &&
            std::chrono::steady_clock::now() - Pages->FirstAdded >= Limits.Age);
}

bool TOutputGroup::FlushCostsNothing() const {
    return !Pages->List.empty() && Pages->InMemoryOnly;
}

bool TOutputGroup::Empty() const {
    return Pages->List.empty();
}

std::vector<TFileResult> TOutputGroup::Commit() {
    // The group is empty from here on, whatever happens below.
    std::vector<TPage> pages = std::move(Pages->List);
    Pages->List.clear();
    Pages->Bytes = 0;
    Pages->InMemoryOnly = true;
    try {
        FlushPages(pages);
        PublishPages(pages);
    } catch (...) {
        // Memory ran out on the way: what is not in place yet is discarded, whole.
        for (TPage& page : pages) {
            if (page.Output) {
                page.Output.reset();
                page.Result = {};
                page.Result.Outcome = TOutcome::Unexpected;
            }
        }
    }
    std::vector<TFileResult> results;
    results.reserve(pages.size());
    for (TPage& page : pages) {
        results.push_back(std::move(page.Result));
    }
    return results;
}

} // namespace parsetta
