// The AVX2 path: eight codes at a time. Each code's two bytes are gathered from the table, the
// first code that is not one or two plain bytes (a stop, a font code, or an entry left to the
// table) is found from a mask of the eight, and the codes before it are written in one store,
// their second bytes squeezed out where an entry has one byte.
#if defined(__x86_64__)

#include "StretchPaths.h"

#include <immintrin.h>

namespace parsetta::core::detail {
namespace {

// For each mask of codes that have one byte (bit i: code i), the shuffle that packs the eight
// codes' byte pairs into their bytes, in order, leaving out the second byte of those codes.
using TSqueeze = std::array<std::array<std::uint8_t, 16>, 256>;
constexpr TSqueeze MakeSqueeze() {
    TSqueeze squeeze{};
    for (int singles = 0; singles < 256; ++singles) {
        std::size_t to = 0;
        for (int code = 0; code < 8; ++code) {
            squeeze[singles][to++] = static_cast<std::uint8_t>(2 * code);
            if ((singles >> code & 1) == 0) {
                squeeze[singles][to++] = static_cast<std::uint8_t>(2 * code + 1);
            }
        }
        while (to < 16) {
            squeeze[singles][to++] = 0x80; // a zero byte, overwritten by what follows
        }
    }
    return squeeze;
}
alignas(16) constexpr TSqueeze Squeeze = MakeSqueeze();

} // namespace

__attribute__((target("avx2,bmi,popcnt"))) const std::uint8_t*
MapStretchAvx2(const std::uint8_t* next, const std::uint8_t* last, const TStretchTable& table,
               TFontSwitch& fonts, char*& at) {
    const int* const both = reinterpret_cast<const int*>(table.Both.data());
    // The two low bytes of each 32-bit entry, each 128-bit half's four side by side.
    const __m256i pairBytes =
        _mm256_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 4, 5, 8, 9,
                         12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i byteMask = _mm256_set1_epi32(0xFF);
    const __m256i other = _mm256_set1_epi32(TStretchTable::Other);
    char* out = at;
    while (last - next >= 8) {
        const __m256i codes =
            _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(next)));
        const __m256i entries = _mm256_i32gather_epi32(both, codes, 4);
        const __m256i seconds = _mm256_and_si256(_mm256_srli_epi32(entries, 8), byteMask);
        const auto others = static_cast<unsigned>(
            _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(seconds, other))));
        const auto singles = static_cast<unsigned>(_mm256_movemask_ps(
            _mm256_castsi256_ps(_mm256_cmpeq_epi32(seconds, _mm256_setzero_si256()))));
        const __m128i pairs = _mm256_castsi256_si128(
            _mm256_permute4x64_epi64(_mm256_shuffle_epi8(entries, pairBytes), 0x08));
        const __m128i squeezed = _mm_shuffle_epi8(
            pairs, _mm_load_si128(reinterpret_cast<const __m128i*>(Squeeze[singles].data())));
        // 16 bytes at most; the room holds 8 per code, and 8 codes are left.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), squeezed);
        if (others == 0) {
            // The common case, on its own branch so that the next codes' loads need not wait
            // for this gather.
            out += 16 - static_cast<unsigned>(_mm_popcnt_u32(singles));
            next += 8;
            continue;
        }
        const unsigned count = _tzcnt_u32(others);
        out += 2 * count - static_cast<unsigned>(_mm_popcnt_u32(singles & ((1u << count) - 1)));
        next += count;
        if (!TakeCode(next, last, table, fonts, out)) {
            at = out;
            return next;
        }
    }
    at = out;
    return MapStretch(next, last, table, fonts, at);
}

} // namespace parsetta::core::detail

#endif
