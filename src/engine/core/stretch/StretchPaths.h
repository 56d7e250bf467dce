// The decoder's inner loop on each processor: the scalar `MapStretch` everywhere, and vector
// paths on x86-64 processors that have AVX2, or AVX-512 with its byte permutes and compression
// (VBMI and VBMI2). The fastest path is chosen once, at first use (AVX-512 where the processor
// has it, else scalar: the AVX2 path is no faster than scalar wherever it was measured);
// PARSETTA_DECODER=scalar|avx2|avx512 forces one, so that tests and fuzzers run every path this
// processor has. Every path gives the same bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "../MapStretch.h"

namespace parsetta::core {

enum class TStretchPath { Scalar, Avx2, Avx512 };

// A path's `MapStretch`: the same contract, the same output, and the same room per code.
using TMapStretch = const std::uint8_t* (*)(const std::uint8_t* next, const std::uint8_t* last,
                                            const std::uint8_t* docEnd, const TStretchTable& table,
                                            TFontSwitch& fonts, char*& at);

// The path's function, or nullptr when this build or this processor lacks the path.
TMapStretch MapStretchOn(TStretchPath path);

// The fastest path this processor has, as measured: AVX-512, else scalar.
TStretchPath BestStretchPath();

// The path named `forced` (PARSETTA_DECODER's value, or nullptr) when the processor has it,
// else the best.
TStretchPath ChooseStretchPath(const char* forced);

// The path chosen for this process, from PARSETTA_DECODER, once.
TStretchPath ChosenStretchPath();

std::string_view StretchPathName(TStretchPath path);
std::optional<TStretchPath> StretchPathNamed(std::string_view name);

#if defined(__x86_64__)
namespace detail {
const std::uint8_t* MapStretchAvx2(const std::uint8_t* next, const std::uint8_t* last,
                                   const std::uint8_t* docEnd, const TStretchTable& table,
                                   TFontSwitch& fonts, char*& at);
const std::uint8_t* MapStretchAvx512(const std::uint8_t* next, const std::uint8_t* last,
                                     const std::uint8_t* docEnd, const TStretchTable& table,
                                     TFontSwitch& fonts, char*& at);
} // namespace detail
#endif

} // namespace parsetta::core
