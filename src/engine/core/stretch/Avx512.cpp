// The AVX-512 path: 64 codes at a time. Each code's two bytes come from the table through byte
// permutes (VBMI), the first code that is not one or two plain bytes (a stop, a font code, or an
// entry left to the table) or where the paragraph's text ends is found from a mask of the 64, and
// the bytes of the codes before it are compressed (VBMI2) and written with masked stores, which
// also take the last codes of a stretch: nothing is read or written past it or the document.
#if defined(__x86_64__)

#include "StretchPaths.h"

#include <immintrin.h>

namespace parsetta::core::detail {
namespace {

#define PARSETTA_AVX512                                                                            \
    __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt")))

// The indexes that interleave two vectors' bytes (a0 b0 a1 b1 ...), from byte `from` on.
struct TInterleave {
    alignas(64) std::uint8_t Index[64];
};
constexpr TInterleave MakeInterleave(int from) {
    TInterleave interleave{};
    for (int i = 0; i < 32; ++i) {
        interleave.Index[2 * i] = static_cast<std::uint8_t>(from + i);
        interleave.Index[2 * i + 1] = static_cast<std::uint8_t>(64 + from + i);
    }
    return interleave;
}
constexpr TInterleave LowHalf = MakeInterleave(0);
constexpr TInterleave HighHalf = MakeInterleave(32);

// A table's 256 bytes in four registers, loaded once per stretch.
struct TPlane {
    __m512i Quarters[4];
};
PARSETTA_AVX512 inline TPlane LoadPlane(const std::uint8_t* plane) {
    return {{_mm512_loadu_si512(plane), _mm512_loadu_si512(plane + 64),
             _mm512_loadu_si512(plane + 128), _mm512_loadu_si512(plane + 192)}};
}

// The table's bytes for 64 codes: two permutes over its halves, chosen by each code's top bit.
PARSETTA_AVX512 inline __m512i LookUp(const TPlane& plane, __m512i codes, __mmask64 high) {
    const __m512i low = _mm512_permutex2var_epi8(plane.Quarters[0], codes, plane.Quarters[1]);
    const __m512i upper = _mm512_permutex2var_epi8(plane.Quarters[2], codes, plane.Quarters[3]);
    return _mm512_mask_blend_epi8(high, low, upper);
}

// The bytes of `pairs` that are written: each first byte, and each second byte that is a
// continuation byte.
PARSETTA_AVX512 inline __mmask64 KeptBytes(__m512i pairs) {
    constexpr __mmask64 firstBytes = 0x5555555555555555;
    return firstBytes | _mm512_cmpeq_epi8_mask(
                            _mm512_and_si512(pairs, _mm512_set1_epi8(static_cast<char>(0xC0))),
                            _mm512_set1_epi8(static_cast<char>(0x80)));
}

// Writes the bytes of `pairs` that `kept` marks; returns where the output ends.
PARSETTA_AVX512 inline char* WriteBytes(char* out, __m512i pairs, __mmask64 kept) {
    const auto count = static_cast<unsigned>(_mm_popcnt_u64(kept));
    _mm512_mask_storeu_epi8(out, _bzhi_u64(~0ull, count), _mm512_maskz_compress_epi8(kept, pairs));
    return out + count;
}

// The codes of the 64 at `block` where the paragraph's text ends: the end pair begins three bytes
// after, before `docEnd`.
PARSETTA_AVX512 inline __mmask64 ParagraphEnds(const std::uint8_t* block,
                                               const std::uint8_t* docEnd) {
    const std::ptrdiff_t left = docEnd - block - TerminatorLead - 1;
    if (left <= 0) {
        return 0;
    }
    // The pair's second byte is read for each code whose first byte is in the document.
    const __mmask64 pairs = _bzhi_u64(~0ull, static_cast<unsigned>(left < 64 ? left : 64));
    const __m512i firsts = _mm512_maskz_loadu_epi8(pairs, block + TerminatorLead);
    const __m512i seconds = _mm512_maskz_loadu_epi8(pairs, block + TerminatorLead + 1);
    return _mm512_mask_cmpeq_epi8_mask(pairs, firsts,
                                       _mm512_set1_epi8(static_cast<char>(EndPair[0]))) &
           _mm512_cmpeq_epi8_mask(seconds, _mm512_set1_epi8(static_cast<char>(EndPair[1])));
}

// The bits of the byte pairs of codes `from` to `to` (at most 64) of a block's half whose first
// code is `half`. BZHI keeps all bits from 64 on.
PARSETTA_AVX512 inline __mmask64 PairBits(unsigned from, unsigned to, unsigned half) {
    const unsigned begin = from > half ? 2 * (from - half) : 0;
    return _bzhi_u64(~0ull, 2 * (to - half)) & ~_bzhi_u64(~0ull, begin);
}

} // namespace

PARSETTA_AVX512 const std::uint8_t*
MapStretchAvx512(const std::uint8_t* next, const std::uint8_t* last, const std::uint8_t* docEnd,
                 const TStretchTable& table, TFontSwitch& fonts, char*& at) {
    const __m512i lowHalf = _mm512_loadu_si512(LowHalf.Index);
    const __m512i highHalf = _mm512_loadu_si512(HighHalf.Index);
    const __m512i other = _mm512_set1_epi8(static_cast<char>(TStretchTable::Other));
    // In registers: the writes through `out` could otherwise be taken to change the table.
    const TPlane firstPlane = LoadPlane(table.First.data());
    const TPlane secondPlane = LoadPlane(table.Second.data());
    char* out = at;
    while (next < last) {
        const std::uint8_t* const block = next;
        const auto left = static_cast<std::uint64_t>(last - block);
        const __mmask64 loaded = _bzhi_u64(~0ull, static_cast<unsigned>(left < 64 ? left : 64));
        const __m512i codes = _mm512_maskz_loadu_epi8(loaded, block);
        const __mmask64 high = _mm512_movepi8_mask(codes);
        const __m512i firsts = LookUp(firstPlane, codes, high);
        const __m512i seconds = LookUp(secondPlane, codes, high);
        const __mmask64 others =
            _mm512_cmpeq_epi8_mask(seconds, other) | ~loaded | ParagraphEnds(block, docEnd);
        const __m512i lowPairs = _mm512_permutex2var_epi8(firsts, lowHalf, seconds);
        const __m512i highPairs = _mm512_permutex2var_epi8(firsts, highHalf, seconds);
        const __mmask64 lowKept = KeptBytes(lowPairs);
        const __mmask64 highKept = KeptBytes(highPairs);
        // The block's codes from `from` on, up to each other code in turn, which the table takes
        // (a font code's switch among them), so that a block is loaded and looked up once.
        unsigned from = 0;
        while (true) {
            const __mmask64 ahead = others & ~_bzhi_u64(~0ull, from);
            const auto count = static_cast<unsigned>(ahead != 0 ? _tzcnt_u64(ahead) : 64);
            if (from < 32) {
                out = WriteBytes(out, lowPairs, lowKept & PairBits(from, count, 0));
            }
            if (count > 32) {
                out = WriteBytes(out, highPairs, highKept & PairBits(from, count, 32));
            }
            next = block + count;
            if (next == last || count == 64) {
                break;
            }
            if (!TakeCode(next, last, docEnd, table, fonts, out)) {
                at = out;
                return next;
            }
            from = static_cast<unsigned>(next - block);
            if (from >= 64 || next == last) {
                break;
            }
        }
    }
    at = out;
    return next;
}

#undef PARSETTA_AVX512

} // namespace parsetta::core::detail

#endif
