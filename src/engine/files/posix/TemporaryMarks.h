// The mark of temporary pages, by which a later run tells a leftover of ours from a user's
// file, and the table of those that have a name right now, which a signal handler can remove
// before the process dies.
#pragma once

#include <string>

namespace parsetta::files {

// Marks the open file `fd` as a temporary page of ours (an extended attribute). False where the
// file system cannot carry the mark: a leftover there is never removed by a later run.
bool MarkTemporary(int fd);
// True when the open file `fd` carries the mark.
bool IsMarkedTemporary(int fd);
// Takes the mark off a page that is in place.
void UnmarkTemporary(int fd);

// What `RegisterTemporary` gives instead of a slot.
inline constexpr int NoFreeSlot = -1; // the file is then not removed on a signal (the next
                                      // run's clean-up of leftovers still removes it)
inline constexpr int Stopping = -2;   // a signal is ending the process: create nothing

// Records `path` before the file is created under it, so that `RemoveNamedTemporaries` finds
// it. Returns the slot to give back, or one of the two values above.
int RegisterTemporary(const std::string& path);
// Forgets a slot once its file is renamed or removed; a negative slot is ignored.
void UnregisterTemporary(int slot);

// Removes every registered file. Async-signal-safe: only atomics, a local copy and unlink.
void RemoveNamedTemporaries();

} // namespace parsetta::files
