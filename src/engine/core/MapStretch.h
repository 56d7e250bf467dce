// The decoder's inner loop: a stretch of codes written through a character table. This is the
// scalar path, and the reference that the vector paths (stretch/) are tested against.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "CharTables.h"

namespace parsetta::core {

// A character table for `MapStretch`: the entries of a writer's table, with the stop bit set
// in the length byte of each code that ends a stretch.
struct TStretchTable {
    static constexpr std::uint8_t StopBit = 0x80;
    // In `Second`: a code that the vector paths leave to `Entries` (a stop, an entry of no byte
    // or of three and more).
    static constexpr std::uint8_t Other = 0xFF;

    TCharTable Entries;
    // The same entries as the vector paths read them. `First` holds each entry's first byte;
    // `Second` its second where it has two and that one is a UTF-8 continuation byte (0x80 to
    // 0xBF), 0 where it has one byte, else `Other`.
    alignas(64) std::array<std::uint8_t, 256> First{};
    alignas(64) std::array<std::uint8_t, 256> Second{};
    // `First | Second << 8`, for the paths that fetch four bytes per code.
    std::array<std::uint32_t, 256> Both{};
};

// The table of `chars` with `stops` as the codes that end a stretch.
inline TStretchTable MakeStretchTable(const TCharTable& chars, const std::array<bool, 256>& stops) {
    TStretchTable table{chars};
    for (int code = 0; code < 256; ++code) {
        TCharEntry& entry = table.Entries[code];
        const auto first = static_cast<std::uint8_t>(entry.Bytes[0]);
        const auto second = static_cast<std::uint8_t>(entry.Bytes[1]);
        std::uint8_t kind = TStretchTable::Other;
        if (stops[code]) {
            entry.Length |= TStretchTable::StopBit;
        } else if (entry.Length == 1) {
            kind = 0;
        } else if (entry.Length == 2 && (second & 0xC0) == 0x80) {
            kind = second;
        }
        table.First[code] = first;
        table.Second[code] = kind;
        table.Both[code] = first | std::uint32_t{kind} << 8;
    }
    return table;
}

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
