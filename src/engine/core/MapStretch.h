// The decoder's inner loop: a stretch of codes written through a character table. This is the
// scalar path, and the reference that the vector paths (stretch/) are tested against.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "CharTables.h"
#include "Scanning.h"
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
    // The marked codes by their halves, for the paths that find them with byte shuffles: code
    // `c` is marked where `MarkedLow[c & 15] & MarkedHigh[c >> 4]` is not 0.
    alignas(16) std::array<std::uint8_t, 16> MarkedLow{};
    alignas(16) std::array<std::uint8_t, 16> MarkedHigh{};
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
    }
    // One bit for each set of low halves that some high half marks: exact, as long as there
    // are at most eight such sets (the stops are a few codes and the digits).
    std::array<std::uint16_t, 8> sets{};
    std::size_t setCount = 0;
    for (int high = 0; high < 16; ++high) {
        std::uint16_t lows = 0;
        for (int low = 0; low < 16; ++low) {
            if (table.Entries[high << 4 | low].Length & TStretchTable::Marks) {
                lows = static_cast<std::uint16_t>(lows | 1u << low);
            }
        }
        if (lows == 0) {
            continue;
        }
        std::size_t set = 0;
        while (set < setCount && sets[set] != lows) {
            ++set;
        }
        if (set == setCount) {
            if (setCount == sets.size()) {
                throw std::invalid_argument("too many kinds of stops for a stretch table");
            }
            sets[setCount++] = lows;
        }
        table.MarkedHigh[high] = static_cast<std::uint8_t>(1u << set);
        for (int low = 0; low < 16; ++low) {
            if (lows >> low & 1) {
                table.MarkedLow[low] = static_cast<std::uint8_t>(table.MarkedLow[low] | 1u << set);
            }
        }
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

// Writes the entries of the codes `from` to `to`, none of them marked, at `out`; returns the end
// of what was written.
inline char* CopyEntries(const std::uint8_t* from, const std::uint8_t* to,
                         const TCharTable& entries, char* out) {
    while (to - from >= 4) {
        for (int i = 0; i < 4; ++i) {
            std::memcpy(out, &entries[from[i]], sizeof(TCharEntry));
            out += entries[from[i]].Length;
        }
        from += 4;
    }
    for (; from != to; ++from) {
        std::memcpy(out, &entries[*from], sizeof(TCharEntry));
        out += entries[*from].Length;
    }
    return out;
}

// Takes the code at `next`, one that the fast loops leave to the table, and moves `next` past
// it: its entry is written whole at `out`; a font code whose argument lies before `last` makes
// its switch there; a number that stands alone between characters (digits are stops only in a
// Farsi run) is written in reverse. Returns false, moving nothing, where the stretch ends: where
// the paragraph's text ends (the document ends at `docEnd`), at any other stop, at a font code
// whose argument is not in the stretch or its paragraph or is an end byte, at a number that a stop,
// the paragraph's end or `last` follows (the decoder keeps its place, as more digits may follow).
inline bool TakeCode(const std::uint8_t*& next, const std::uint8_t* last,
                     const std::uint8_t* docEnd, const TStretchTable& table, TFontSwitch& fonts,
                     char*& out) {
    if (EndsParagraphAt(next, docEnd)) {
        return false;
    }
    const TCharEntry& entry = table.Entries[*next];
    if (entry.Length & TStretchTable::Marks) {
        if (entry.Length & TStretchTable::FontBit) {
            // An end byte as the argument may end the document's text: the decoder decides.
            if (last - next < 2 || EndsParagraphAt(next + 1, docEnd) || next[1] == EndByte) {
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
        while (end < last && IsDigit(*end) && !EndsParagraphAt(end, docEnd)) {
            ++end;
        }
        if (end == last || EndsParagraphAt(end, docEnd) ||
            (table.Entries[*end].Length & TStretchTable::Marks)) {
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

// Writes the entries of the codes from `next` on, up to the first stop code, the end of the
// paragraph's text (see `EndsParagraphAt`; the document ends at `docEnd`) or `last`, at `at`;
// returns where the stretch ended and moves `at` past what was written. Font codes that the table
// leaves to the stretch switch styles in `fonts` on the way, and numbers alone between characters
// are written in reverse (`TakeCode`). Each entry is copied whole (8 bytes) and the cursor moves
// by its length only, so `at` needs room for `table.RoomPerCode` bytes per code, and what follows
// overwrites the rest.
//
// Four codes at a time while none of them is marked and no zero byte lies where the end pair of
// one of them would begin: one test for the four, and the copies need not wait for each other's
// tests.
inline const std::uint8_t* MapStretch(const std::uint8_t* next, const std::uint8_t* last,
                                      const std::uint8_t* docEnd, const TStretchTable& table,
                                      TFontSwitch& fonts, char*& at) {
    // The four codes' end pairs would begin in the four bytes from the fourth code on.
    constexpr std::ptrdiff_t PairsFrom = TerminatorLead;
    char* out = at;
    while (next < last) {
        if (last - next >= 4 && docEnd - next >= PairsFrom + 4) {
            const TCharEntry& e0 = table.Entries[next[0]];
            const TCharEntry& e1 = table.Entries[next[1]];
            const TCharEntry& e2 = table.Entries[next[2]];
            const TCharEntry& e3 = table.Entries[next[3]];
            std::uint32_t ahead;
            std::memcpy(&ahead, next + PairsFrom, sizeof ahead);
            // Not 0 where one of the four bytes is 0.
            const std::uint32_t zero = (ahead - 0x01010101u) & ~ahead & 0x80808080u;
            if ((((e0.Length | e1.Length | e2.Length | e3.Length) & TStretchTable::Marks) | zero) ==
                0) {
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
            // A marked code or a paragraph's end may be among these four: the codes before it,
            // then the code itself.
            const std::uint8_t* const four = next + 4;
            while (next != four && (table.Entries[*next].Length & TStretchTable::Marks) == 0 &&
                   !EndsParagraphAt(next, docEnd)) {
                std::memcpy(out, &table.Entries[*next], 8);
                out += table.Entries[*next].Length;
                ++next;
            }
            if (next == four) {
                continue;
            }
        }
        if (!TakeCode(next, last, docEnd, table, fonts, out)) {
            break;
        }
    }
    at = out;
    return next;
}

} // namespace parsetta::core
