// The decoder's inner loop: a stretch of codes written through a character table. This is the
// scalar path, and the reference that the vector paths (stretch/) are tested against.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "CharTables.h"
#include "stretch/FontSwitch.h"

namespace parsetta::core {

// The code that chooses a font: its argument byte is the font's number.
inline constexpr std::uint8_t FontCode = 0xFF;

// A character table for `MapStretch`: the entries of a writer's table, with the stop bit set
// in the length byte of each code that ends a stretch.
struct TStretchTable {
    static constexpr std::uint8_t StopBit = 0x80;
    // In the length byte of the font code where a stretch makes the switch itself.
    static constexpr std::uint8_t FontBit = 0x40;
    static constexpr std::uint8_t Marks = StopBit | FontBit;
    // The bits of the length byte that hold the entry's length.
    static constexpr std::uint8_t LengthBits = 0x0F;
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
    // The room a stretch needs per code: an entry copied whole, or where the stretch switches
    // styles itself, the two texts of a switch (2 codes) copied whole.
    std::size_t RoomPerCode = sizeof(TCharEntry);
};

// The table of `chars` with `stops` as the codes that end a stretch; with `fontsInline`, the font
// code is not one of them: a stretch makes the style switch where it meets the code.
inline TStretchTable MakeStretchTable(const TCharTable& chars, const std::array<bool, 256>& stops,
                                      bool fontsInline) {
    TStretchTable table{chars};
    if (fontsInline) {
        table.RoomPerCode = sizeof(TTagText);
    }
    for (int code = 0; code < 256; ++code) {
        TCharEntry& entry = table.Entries[code];
        const auto first = static_cast<std::uint8_t>(entry.Bytes[0]);
        const auto second = static_cast<std::uint8_t>(entry.Bytes[1]);
        std::uint8_t kind = TStretchTable::Other;
        if (fontsInline && code == FontCode) {
            entry.Length |= TStretchTable::FontBit;
        } else if (stops[code]) {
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

// Writes the entries of the codes `from` to `to` at `out`, last code first, and returns the end
// of what was written: the digits of a Farsi number are stored last digit first.
inline char* WriteReversed(const std::uint8_t* from, const std::uint8_t* to,
                           const TCharTable& entries, char* out) {
    while (to != from) {
        const TCharEntry& entry = entries[*--to];
        std::memcpy(out, &entry, sizeof entry);
        out += entry.Length & TStretchTable::LengthBits;
    }
    return out;
}

inline bool IsDigit(std::uint8_t code) {
    return code >= '0' && code <= '9';
}

// Takes the code at `next`, one that the fast loops leave to the table, and moves `next` past
// it: its entry is written whole at `out`; a font code whose argument lies before `last` makes
// its switch there; a number that stands alone between characters (digits are stops only in a
// Farsi run) is written in reverse. Returns false, moving nothing, where the stretch ends: at
// any other stop, at a font code whose argument is not in the stretch, at a number that a stop
// or `last` follows (the decoder keeps its place, as more digits may follow).
inline bool TakeCode(const std::uint8_t*& next, const std::uint8_t* last,
                     const TStretchTable& table, TFontSwitch& fonts, char*& out) {
    const TCharEntry& entry = table.Entries[*next];
    if (entry.Length & TStretchTable::Marks) {
        if (entry.Length & TStretchTable::FontBit) {
            if (last - next < 2) {
                return false;
            }
            out = fonts.Switch(next[1], out);
            next += 2;
            return true;
        }
        if (!IsDigit(*next)) {
            return false;
        }
        const std::uint8_t* end = next + 1;
        while (end < last && IsDigit(*end)) {
            ++end;
        }
        if (end == last || (table.Entries[*end].Length & TStretchTable::Marks)) {
            return false;
        }
        out = WriteReversed(next, end, table.Entries, out);
        next = end;
        return true;
    }
    std::memcpy(out, &entry, sizeof entry);
    out += entry.Length;
    ++next;
    return true;
}

// Writes the entries of the codes from `next` on, up to the first stop code or `last`, at `at`;
// returns where the stretch ended and moves `at` past what was written. Font codes that the table
// leaves to the stretch switch styles in `fonts` on the way, and numbers alone between characters
// are written in reverse (`TakeCode`). Each entry is copied whole (8 bytes)
// and the cursor moves by its length only, so `at` needs room for `table.RoomPerCode` bytes per
// code, and what follows overwrites the rest.
//
// Four codes at a time while none of them is marked: one test for the four, and the copies need
// not wait for each other's tests.
inline const std::uint8_t* MapStretch(const std::uint8_t* next, const std::uint8_t* last,
                                      const TStretchTable& table, TFontSwitch& fonts, char*& at) {
    char* out = at;
    while (next < last) {
        if (last - next >= 4) {
            const TCharEntry& e0 = table.Entries[next[0]];
            const TCharEntry& e1 = table.Entries[next[1]];
            const TCharEntry& e2 = table.Entries[next[2]];
            const TCharEntry& e3 = table.Entries[next[3]];
            if (((e0.Length | e1.Length | e2.Length | e3.Length) & TStretchTable::Marks) == 0) {
                std::memcpy(out, &e0, 8);
                out += e0.Length;
                std::memcpy(out, &e1, 8);
                out += e1.Length;
                std::memcpy(out, &e2, 8);
                out += e2.Length;
                std::memcpy(out, &e3, 8);
                out += e3.Length;
                next += 4;
                continue;
            }
            // A marked code among these four: the ones before it, then the code itself.
            while ((table.Entries[*next].Length & TStretchTable::Marks) == 0) {
                std::memcpy(out, &table.Entries[*next], 8);
                out += table.Entries[*next].Length;
                ++next;
            }
        }
        if (!TakeCode(next, last, table, fonts, out)) {
            break;
        }
    }
    at = out;
    return next;
}

} // namespace parsetta::core
