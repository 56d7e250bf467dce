#include "DocumentTree.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Archives from DOS keep their names in capitals ("NOWRUZ.TRD"); later copies mix the cases.
bool HasDocumentName(std::string_view name) {
    constexpr std::string_view Extension = ".trd";
    if (name.size() < Extension.size()) {
        return false;
    }
    return std::equal(
        Extension.begin(), Extension.end(), name.end() - Extension.size(),
        [](char lower, char c) { return (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) == lower; });
}

struct TEntry {
    std::string Name;
    bool IsFolder = false;
};

// The subfolders and documents of `folder`, sorted by name. Only the type that the folder's
// listing gives is asked for, except for links, whose target is looked at only when the name
// is a document's: a link to a folder is never a subfolder.
std::vector<TEntry> ReadFolder(const fs::path& folder, std::error_code& error) {
    std::vector<TEntry> entries;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        const fs::directory_entry& entry = *it;
        std::string name = entry.path().filename().string();
        // An entry whose type cannot be told (gone since the listing) is neither.
        std::error_code typeError;
        if (entry.is_symlink(typeError)) {
            if (HasDocumentName(name) && entry.is_regular_file(typeError)) {
                entries.push_back({std::move(name), false});
            }
        } else if (entry.is_directory(typeError)) {
            entries.push_back({std::move(name), true});
        } else if (HasDocumentName(name) && entry.is_regular_file(typeError)) {
            entries.push_back({std::move(name), false});
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const TEntry& a, const TEntry& b) { return a.Name < b.Name; });
    return entries;
}

// Adds the documents of the tree of `root` to `found`, depth first in the order of the names.
void WalkTree(const std::string& root, TDocumentList& found) {
    struct TPending {
        fs::path Path;
        fs::path Subfolder;
        bool IsFolder;
    };
    std::vector<TPending> pending{{root, {}, true}};
    while (!pending.empty()) {
        TPending next = std::move(pending.back());
        pending.pop_back();
        if (!next.IsFolder) {
            found.Documents.push_back({next.Path.string(), next.Subfolder.string()});
            continue;
        }
        std::error_code error;
        const std::vector<TEntry> entries = ReadFolder(next.Path, error);
        if (error) {
            found.Problems.push_back(
                {next.Path.string(), "cannot read the folder (" + error.message() + ")"});
        }
        // Last name first onto the stack, so that the first comes off it first.
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            pending.push_back({next.Path / entry->Name,
                               entry->IsFolder ? next.Subfolder / entry->Name : next.Subfolder,
                               entry->IsFolder});
        }
    }
}

} // namespace

bool IsFolderArgument(const std::string& argument) {
    std::error_code error;
    return fs::is_directory(fs::status(argument, error));
}

TDocumentList FindDocuments(const std::vector<std::string>& arguments) {
    TDocumentList found;
    for (const std::string& argument : arguments) {
        if (!IsFolderArgument(argument)) {
            found.Documents.push_back({argument, {}});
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
