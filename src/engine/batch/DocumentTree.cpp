#include "DocumentTree.h"

#include <parsetta/Files.h>
#include <parsetta/Text.h>
#include <parsetta/Utf8Path.h>

#include "WalkedFolder.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <thread>

namespace parsetta::batch {
namespace {

namespace fs = std::filesystem;

// Archives from DOS keep their names in capitals ("NOWRUZ.TRD"); later copies mix the cases.
bool HasDocumentName(std::string_view name) {
    return parsetta::EndsWithIgnoringCase(name, ".trd");
}

std::string CannotRead(int error) {
    return "cannot read the folder (" + std::generic_category().message(error) + ")";
}

// Adds the documents of the tree of `root` to `found`, depth first in the order of the names.
// Each folder is opened inside the one that listed it, and only as a folder (the file layer's
// `TWalkedFolder`).
void WalkTree(const std::string& root, TDocumentList& found) {
    struct TPending {
        fs::path Path;
        fs::path Subfolder;
        bool IsFolder;
        // The folder that listed it; none for the root.
        std::shared_ptr<files::TWalkedFolder> Parent;
    };
    const std::size_t treeRoot = root.size();
    std::vector<TPending> pending{{Utf8Path(root), {}, true, nullptr}};
    while (!pending.empty()) {
        TPending next = std::move(pending.back());
        pending.pop_back();
        if (!next.IsFolder) {
            found.Documents.push_back(
                {Utf8String(next.Path), Utf8String(next.Subfolder), treeRoot});
            continue;
        }
        const auto folder = next.Parent ? std::make_shared<files::TWalkedFolder>(
                                              *next.Parent, Utf8String(next.Path.filename()))
                                        : std::make_shared<files::TWalkedFolder>(root);
        next.Parent.reset();
        if (!folder->IsOpen()) {
            const files::TFailure& failure = folder->Failure();
            found.Problems.push_back({Utf8String(next.Path), failure.Step == FolderNowALink
                                                                 ? std::string(FolderNowALink)
                                                                 : CannotRead(failure.Error)});
            continue;
        }
        std::vector<files::TFolderEntry> entries;
        if (const int error = folder->List(HasDocumentName, entries)) {
            found.Problems.push_back({Utf8String(next.Path), CannotRead(error)});
        }
        // Last name first onto the stack, so that the first comes off it first.
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            const fs::path name = Utf8Path(entry->Name);
            pending.push_back({next.Path / name,
                               entry->IsFolder ? next.Subfolder / name : next.Subfolder,
                               entry->IsFolder, folder});
        }
    }
}

// Arguments looked at by one thread at least, and the threads at most.
constexpr std::size_t ArgumentsPerThread = 256;
constexpr std::size_t LookingThreads = 8;

// Which of `arguments` name folders (`IsFolderArgument`). Thousands of documents named one by
// one (a shell's wildcard) are looked at by a few threads at once: one at a time, their look-ups
// were a third of a batch's planning, before any document is converted.
std::vector<char> FolderArguments(const std::vector<std::string>& arguments) {
    std::vector<char> isFolder(arguments.size());
    const auto lookAt = [&arguments, &isFolder](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            isFolder[i] = IsFolderArgument(arguments[i]) ? 1 : 0;
        }
    };
    const std::size_t parts =
        std::clamp<std::size_t>(arguments.size() / ArgumentsPerThread, 1, LookingThreads);
    const std::size_t partSize = (arguments.size() + parts - 1) / parts;
    std::size_t next = 0;
    {
        std::vector<std::jthread> helpers;
        try {
            helpers.reserve(parts - 1);
            for (; helpers.size() + 1 < parts; next += partSize) {
                helpers.emplace_back(lookAt, next, next + partSize);
            }
        } catch (...) {
            // Whatever stops a thread from starting leaves the rest to this one.
        }
        lookAt(next, arguments.size());
    }
    return isFolder;
}

} // namespace

TDocumentList FindDocuments(const std::vector<std::string>& arguments) {
    TDocumentList found;
    const std::vector<char> isFolder = FolderArguments(arguments);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!isFolder[i]) {
            found.Documents.push_back({argument, {}, std::string::npos});
            continue;
        }
        const std::size_t documentsBefore = found.Documents.size();
        const std::size_t problemsBefore = found.Problems.size();
        WalkTree(argument, found);
        // When a folder could not be read, that is what the user needs to know.
        if (found.Documents.size() == documentsBefore && found.Problems.size() == problemsBefore) {
            found.Problems.push_back({argument, "no .trd documents in this folder"});
        }
    }
    return found;
}

} // namespace parsetta::batch

namespace parsetta {

bool IsFolderArgument(const std::string& argument) {
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::status(Utf8Path(argument), error));
}

} // namespace parsetta
