// The AVX2 path: 64 codes at a time. The codes that end a straight run (those the table marks,
// found with byte shuffles over the halves of each code, and those where the paragraph's text
// ends) are found once for the 64 as one bit mask, which is walked from one such code to the next;
// the straight runs between them are copied entry by entry, with no test per code.
#if defined(__x86_64__)

#include "StretchPaths.h"

#include <cstring>
#include <immintrin.h>

namespace parsetta::core::detail {
namespace {

#define PARSETTA_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))

// A block's codes and the bytes after them that its end pairs take.
constexpr std::ptrdiff_t BlockBytes = 64 + TerminatorLead + 1;

// The codes of the 32 at `codes` that the table marks.
PARSETTA_AVX2 inline std::uint32_t Marked(const std::uint8_t* codes, __m256i lowSets,
                                          __m256i highSets) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(codes));
    const __m256i halves = _mm256_set1_epi8(0x0F);
    const __m256i low = _mm256_and_si256(bytes, halves);
    const __m256i high = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), halves);
    const __m256i sets =
        _mm256_and_si256(_mm256_shuffle_epi8(lowSets, low), _mm256_shuffle_epi8(highSets, high));
    return ~static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(sets, _mm256_setzero_si256())));
}

// The codes of the 32 at `codes` where the paragraph's text ends.
PARSETTA_AVX2 inline std::uint32_t ParagraphEnds(const std::uint8_t* codes) {
    const __m256i firsts =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(codes + TerminatorLead));
    const __m256i seconds =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(codes + TerminatorLead + 1));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(
        _mm256_cmpeq_epi8(firsts, _mm256_set1_epi8(static_cast<char>(EndPair[0]))),
        _mm256_cmpeq_epi8(seconds, _mm256_set1_epi8(static_cast<char>(EndPair[1]))))));
}

} // namespace

PARSETTA_AVX2 const std::uint8_t* MapStretchAvx2(const std::uint8_t* next, const std::uint8_t* last,
                                                 const std::uint8_t* docEnd,
                                                 const TStretchTable& table, TFontSwitch& fonts,
                                                 char*& at) {
    const __m256i lowSets = _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i*>(table.MarkedLow.data())));
    const __m256i highSets = _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i*>(table.MarkedHigh.data())));
    char* out = at;
    while (next < last) {
        const std::uint8_t* const block = next;
        // Near the document's end the block is read from a copy, filled up with bytes that are
        // no end pair; the codes past `last` are cut off below whatever they are.
        alignas(32) std::uint8_t copy[96];
        const std::uint8_t* bytes = block;
        if (docEnd - block < BlockBytes) {
            std::memset(copy, 0xFF, sizeof copy);
            std::memcpy(copy, block, static_cast<std::size_t>(docEnd - block));
            bytes = copy;
        }
        std::uint64_t stops =
            (std::uint64_t{Marked(bytes + 32, lowSets, highSets)} << 32 |
             Marked(bytes, lowSets, highSets)) |
            (std::uint64_t{ParagraphEnds(bytes + 32)} << 32 | ParagraphEnds(bytes));
        if (last - block < 64) {
            stops |= ~0ull << (last - block);
        }
        // From one stop to the next: the straight run before it, then the stop itself, which the
        // table takes when it can (a font code's switch, a number alone), from the same mask.
        while (true) {
            const auto from = static_cast<unsigned>(next - block);
            const std::uint64_t ahead = stops & ~_bzhi_u64(~0ull, from);
            const unsigned to = ahead != 0 ? static_cast<unsigned>(_tzcnt_u64(ahead)) : 64;
            out = CopyEntries(next, block + to, table.Entries, out);
            next = block + to;
            if (to == 64 || next >= last) {
                break;
            }
            if (!TakeCode(next, last, docEnd, table, fonts, out)) {
                at = out;
                return next;
            }
            if (next - block >= 64 || next >= last) {
                break;
            }
        }
    }
    at = out;
    return next;
}

#undef PARSETTA_AVX2

} // namespace parsetta::core::detail

#endif
