// The names of temporary pages: how they are formed and how one is recognised (each system's
// layer adds what else tells a leftover of ours from a user's file).
#pragma once

#include <string>
#include <string_view>

namespace parsetta::files {

// A fresh name for a temporary page in `folder` ("" or a path ending in "/"):
// ".parsetta-", sixteen letters or digits, ".tmp".
std::string NewTemporaryPath(const std::string& folder);

// `path`, which `NewTemporaryPath(folder)` gave, with every ASCII letter after `folder` in the
// other case: the same page where a folder ignores letter case, another name where it does not.
std::string InOtherCase(const std::string& folder, const std::string& path);

// True when `name` (a file name, no folder) has the form `NewTemporaryPath` gives.
bool IsTemporaryName(std::string_view name);

} // namespace parsetta::files
