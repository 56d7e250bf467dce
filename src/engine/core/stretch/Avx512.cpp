// The AVX-512 path: 64 codes at a time. Each code's two bytes come from the table through byte
// permutes (VBMI), the first code that is not one or two plain bytes (a stop, a font code, or an
// entry left to the table) is found from a mask of the 64, and the bytes of the codes before it are
// compressed (VBMI2) and written with masked stores, which also take the last codes of a stretch:
// nothing is read or written past it.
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

// The table's bytes for 64 codes: two permutes over its halves, chosen by each code's top bit.
PARSETTA_AVX512 inline __m512i LookUp(const std::uint8_t* plane, __m512i codes, __mmask64 high) {
    const __m512i low =
        _mm512_permutex2var_epi8(_mm512_loadu_si512(plane), codes, _mm512_loadu_si512(plane + 64));
    const __m512i upper = _mm512_permutex2var_epi8(_mm512_loadu_si512(plane + 128), codes,
                                                   _mm512_loadu_si512(plane + 192));
    return _mm512_mask_blend_epi8(high, low, upper);
}

// Writes the byte pairs in `pairs` that `taken` marks, each second byte only where it is a
// continuation byte; returns where the output ends.
PARSETTA_AVX512 inline char* WritePairs(char* out, __m512i pairs, __mmask64 taken) {
    constexpr __mmask64 firstBytes = 0x5555555555555555;
    const __mmask64 continuation =
        _mm512_cmpeq_epi8_mask(_mm512_and_si512(pairs, _mm512_set1_epi8(static_cast<char>(0xC0))),
                               _mm512_set1_epi8(static_cast<char>(0x80)));
    const __mmask64 kept = taken & (firstBytes | continuation);
    const auto count = static_cast<unsigned>(_mm_popcnt_u64(kept));
    _mm512_mask_storeu_epi8(out, _bzhi_u64(~0ull, count), _mm512_maskz_compress_epi8(kept, pairs));
    return out + count;
}

} // namespace

PARSETTA_AVX512 const std::uint8_t* MapStretchAvx512(const std::uint8_t* next,
                                                     const std::uint8_t* last,
                                                     const TStretchTable& table, TFontSwitch& fonts,
                                                     char*& at) {
    const __m512i lowHalf = _mm512_loadu_si512(LowHalf.Index);
    const __m512i highHalf = _mm512_loadu_si512(HighHalf.Index);
    const __m512i other = _mm512_set1_epi8(static_cast<char>(TStretchTable::Other));
    char* out = at;
    while (next < last) {
        const auto left = static_cast<std::uint64_t>(last - next);
        const __mmask64 loaded = _bzhi_u64(~0ull, static_cast<unsigned>(left < 64 ? left : 64));
        const __m512i codes = _mm512_maskz_loadu_epi8(loaded, next);
        const __mmask64 high = _mm512_movepi8_mask(codes);
        const __m512i firsts = LookUp(table.First.data(), codes, high);
        const __m512i seconds = LookUp(table.Second.data(), codes, high);
        const __mmask64 others = _mm512_cmpeq_epi8_mask(seconds, other) | ~loaded;
        const auto count = static_cast<unsigned>(others != 0 ? _tzcnt_u64(others) : 64);
        // Two bytes for each code before the first other one; BZHI keeps all bits from 64 on.
        out = WritePairs(out, _mm512_permutex2var_epi8(firsts, lowHalf, seconds),
                         _bzhi_u64(~0ull, 2 * count));
        if (count > 32) {
            out = WritePairs(out, _mm512_permutex2var_epi8(firsts, highHalf, seconds),
                             _bzhi_u64(~0ull, 2 * count - 64));
        }
        next += count;
        if (next == last || count == 64) {
            continue;
        }
        if (!TakeCode(next, last, table, fonts, out)) {
            break;
        }
    }
    at = out;
    return next;
}

#undef PARSETTA_AVX512

} // namespace parsetta::core::detail

#endif
