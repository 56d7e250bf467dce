#include "SameOutput.h"

#include <parsetta/Files.h>
#include <parsetta/Text.h>
#include <parsetta/Utf8Path.h>

#include <filesystem>

namespace parsetta::batch {
namespace {

namespace fs = std::filesystem;

// The name under which two spellings of one path compare equal ("a/../x", "./x").
std::string Resolved(const fs::path& path) {
    std::error_code error;
    fs::path key = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error) {
        key = fs::absolute(path, error).lexically_normal();
    }
    return Utf8String(key);
}

// The same for a folder: where it exists, the path the system resolves it to, so that a folder
// reached through a link or a junction is the folder it leads to.
std::string ResolvedFolderKey(const std::string& folder) {
    if (const std::optional<std::string> resolved = ResolvedFolder(folder)) {
        return *resolved;
    }
    return Resolved(Utf8Path(folder));
}

std::string Folded(std::string key) {
    for (char& c : key) {
        c = AsciiLower(c);
    }
    return key;
}

// `folder`, or where it does not exist yet (an output folder is made when its first page is
// written) the nearest folder above it that does: a new folder follows the letter case rule of
// the file system it is made in.
std::string ExistingFolderAt(const std::string& folder) {
    std::error_code error;
    fs::path existing = Utf8Path(folder);
    while (!existing.empty() && !fs::is_directory(existing, error) &&
           existing != existing.parent_path()) {
        existing = existing.parent_path();
    }
    return Utf8String(existing);
}

} // namespace

std::string TOutputClaims::KeyOf(const std::string& output) {
    const fs::path path = Utf8Path(output);
    const fs::path name = path.filename();
    if (name.empty() || name == "." || name == "..") {
        return Resolved(path);
    }
    // Outputs mostly share a few folders: each is resolved once.
    const std::string folder = Utf8String(path.parent_path());
    auto known = ResolvedFolders.find(folder);
    if (known == ResolvedFolders.end()) {
        known =
            ResolvedFolders.emplace(folder, ResolvedFolderKey(folder.empty() ? "." : folder)).first;
    }
    return Utf8String(Utf8Path(known->second) / name);
}

bool TOutputClaims::IgnoresCase(const std::string& folder) {
    auto known = CaseRules.find(folder);
    if (known == CaseRules.end()) {
        known = CaseRules.emplace(folder, FolderIgnoresCase(ExistingFolderAt(folder))).first;
    }
    return known->second;
}

bool TOutputClaims::OneFile(const std::string& a, const std::string& b) {
    // Each name that differs must differ in a folder that ignores case.
    const fs::path first = Utf8Path(a);
    const fs::path second = Utf8Path(b);
    fs::path folder;
    auto other = first.begin();
    for (const fs::path& part : second) {
        if (part != *other && !IgnoresCase(Utf8String(folder))) {
            return false;
        }
        folder /= part;
        ++other;
    }
    return true;
}

std::optional<std::size_t> TOutputClaims::Claim(const std::string& output, std::size_t index) {
    const std::string key = KeyOf(output);
    const auto [claim, isFirst] = Claims.try_emplace(key, index);
    if (!isFirst) {
        return claim->second;
    }
    std::vector<std::string>& sameLetters = ByFoldedKey[Folded(key)];
    for (const std::string& earlier : sameLetters) {
        if (OneFile(earlier, key)) {
            Claims.erase(key);
            return Claims.at(earlier);
        }
    }
    sameLetters.push_back(key);
    return std::nullopt;
}

} // namespace parsetta::batch
