// The decoder's inner loop: a stretch of codes written through a character table.
#pragma once

#include <cstdint>
#include <cstring>

#include "CharTables.h"

namespace parsetta::core {

// A character table for `MapStretch`: the entries of a writer's table, with the stop bit set
// in the length byte of each code that ends a stretch.
struct TStretchTable {
    static constexpr std::uint8_t StopBit = 0x80;
    TCharTable Entries;
};

// Writes the entries of the codes from `next` on, up to the first stop code or `last`, at `at`;
// returns where the stretch ended and moves `at` past what was written. Each entry is copied
// whole (8 bytes) and the cursor moves by its length only, so `at` needs room for 8 bytes per
// code, and what follows overwrites the rest.
//
// Four codes at a time while none of them is a stop: one test for the four, and the copies
// need not wait for each other's tests.
inline const std::uint8_t* MapStretch(const std::uint8_t* next, const std::uint8_t* last,
                                      const TStretchTable& table, char*& at) {
    char* out = at;
    while (last - next >= 4) {
        const TCharEntry& e0 = table.Entries[next[0]];
        const TCharEntry& e1 = table.Entries[next[1]];
        const TCharEntry& e2 = table.Entries[next[2]];
        const TCharEntry& e3 = table.Entries[next[3]];
        if ((e0.Length | e1.Length | e2.Length | e3.Length) & TStretchTable::StopBit) {
            break; // a stop among these four: the loop below finds it
        }
        std::memcpy(out, &e0, 8);
        out += e0.Length;
        std::memcpy(out, &e1, 8);
        out += e1.Length;
        std::memcpy(out, &e2, 8);
        out += e2.Length;
        std::memcpy(out, &e3, 8);
        out += e3.Length;
        next += 4;
    }
    for (; next < last; ++next) {
        const TCharEntry& entry = table.Entries[*next];
        if (entry.Length & TStretchTable::StopBit) {
            break;
        }
        std::memcpy(out, &entry, sizeof entry);
        out += entry.Length;
    }
    at = out;
    return next;
}

} // namespace parsetta::core
