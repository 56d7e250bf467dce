// Which outputs of a batch land on one file, by the rule of the file system that holds them.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace parsetta::batch {

class TOutputClaims {
public:
    // The index of the earlier output that `output` lands on; otherwise none, and `output` is
    // claimed by `index`. Two spellings of one path ("a/../x.html", "./x.html") are one output;
    // an output that is a link is keyed by its own name, for it is replaced, never written
    // through. Names that differ only in letter case are one output where the folders that
    // hold the differing names ignore case (`FolderIgnoresCase`); a folder not made yet is
    // taken to follow the rule of the nearest folder above it that exists.
    std::optional<std::size_t> Claim(const std::string& output, std::size_t index);

private:
    // The output's folder resolved (once per folder) and its own name.
    std::string KeyOf(const std::string& output);
    // True when the keys `a` and `b`, equal but for letter case, name one file.
    bool OneFile(const std::string& a, const std::string& b);
    bool IgnoresCase(const std::string& folder);

    std::map<std::string, std::string> ResolvedFolders;
    std::map<std::string, std::size_t> Claims;
    // The keys claimed, by their letters in one case.
    std::map<std::string, std::vector<std::string>> ByFoldedKey;
    std::map<std::string, bool> CaseRules;
};

} // namespace parsetta::batch
