#include "TemporaryMarks.h"

#include <atomic>
#include <sys/xattr.h>
#include <unistd.h>

namespace parsetta::files {
namespace {

// Set on every temporary page once it is created and locked, so that a file a user merely
// named like one never carries it.
constexpr const char* MarkName = "user.parsetta.temporary";

// The longest path a slot holds, with its final '\0'.
constexpr std::size_t SlotPathSize = 1024;

// A seqlock: `Version` is odd while the path changes, so a reader that sees the same even
// version before and after its copy has a whole path. Every field is atomic because a signal
// handler reads it while other threads write.
struct TSlot {
    std::atomic<bool> Taken{false};
    std::atomic<bool> Active{false};
    std::atomic<unsigned> Version{0};
    std::atomic<char> Path[SlotPathSize];
};

// Pages have a temporary name only between their link and their rename, except on file
// systems without nameless files, where a batch's groups hold up to a few hundred named pages
// at once. A longer path, or one more page, is not removed on a signal; the next run's clean-up
// of leftovers still removes it. The table costs 1 MiB of address space.
constexpr int SlotCount = 1024;
TSlot Slots[SlotCount];
std::atomic<bool> ProcessStopping{false};

static_assert(std::atomic<bool>::is_always_lock_free &&
              std::atomic<unsigned>::is_always_lock_free && std::atomic<char>::is_always_lock_free);

} // namespace

bool MarkTemporary(int fd) {
    return ::fsetxattr(fd, MarkName, "", 0, 0) == 0;
}

bool IsMarkedTemporary(int fd) {
    return ::fgetxattr(fd, MarkName, nullptr, 0) >= 0;
}

void UnmarkTemporary(int fd) {
    ::fremovexattr(fd, MarkName);
}

int RegisterTemporary(const std::string& path) {
    if (path.size() >= SlotPathSize) {
        return NoFreeSlot;
    }
    for (int i = 0; i < SlotCount; ++i) {
        TSlot& slot = Slots[i];
        bool expected = false;
        if (slot.Taken.load(std::memory_order_relaxed) ||
            !slot.Taken.compare_exchange_strong(expected, true)) {
            continue;
        }
        slot.Version.fetch_add(1, std::memory_order_acq_rel);
        for (std::size_t c = 0; c < path.size(); ++c) {
            slot.Path[c].store(path[c], std::memory_order_relaxed);
        }
        slot.Path[path.size()].store('\0', std::memory_order_relaxed);
        slot.Version.fetch_add(1, std::memory_order_release);
        slot.Active.store(true);
        // Seen after the slot is active: either the handler finds this slot, or we stop here.
        if (ProcessStopping.load()) {
            UnregisterTemporary(i);
            return Stopping;
        }
        return i;
    }
    return NoFreeSlot;
}

void UnregisterTemporary(int slot) {
    if (slot < 0) {
        return;
    }
    Slots[slot].Active.store(false);
    Slots[slot].Taken.store(false, std::memory_order_release);
}

void RemoveNamedTemporaries() {
    ProcessStopping.store(true);
    for (TSlot& slot : Slots) {
        if (!slot.Active.load()) {
            continue;
        }
        char path[SlotPathSize];
        const unsigned before = slot.Version.load(std::memory_order_acquire);
        if (before % 2 != 0) {
            continue; // being filled in: its file does not exist yet
        }
        for (std::size_t c = 0; c < sizeof path; ++c) {
            path[c] = slot.Path[c].load(std::memory_order_relaxed);
            if (path[c] == '\0') {
                break;
            }
        }
        std::atomic_thread_fence(std::memory_order_acquire);
        if (slot.Version.load(std::memory_order_relaxed) == before && slot.Active.load()) {
            ::unlink(path);
        }
    }
}

} // namespace parsetta::files
