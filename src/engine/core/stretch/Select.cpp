// Choosing the decoder's path once per process, as the processor and PARSETTA_DECODER allow.
#include "StretchPaths.h"

#include <cstdlib>

namespace parsetta::core {
namespace {

// Each feature list matches the target attribute of that path's function. A path that comes to use
// another extension must have it tested here as well, or it could run on a processor that stops at
// an illegal instruction.
bool ProcessorHas(TStretchPath path) {
#if defined(__x86_64__)
    __builtin_cpu_init();
    switch (path) {
    case TStretchPath::Scalar:
        return true;
    case TStretchPath::Avx2:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
               __builtin_cpu_supports("popcnt");
    case TStretchPath::Avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
               __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
               __builtin_cpu_supports("popcnt");
    }
    return false;
#else
    return path == TStretchPath::Scalar;
#endif
}

} // namespace

TMapStretch MapStretchOn(TStretchPath path) {
    if (!ProcessorHas(path)) {
        return nullptr;
    }
    switch (path) {
#if defined(__x86_64__)
    case TStretchPath::Avx2:
        return &detail::MapStretchAvx2;
    case TStretchPath::Avx512:
        return &detail::MapStretchAvx512;
#endif
    default:
        return &MapStretch;
    }
}

// The AVX2 path is not chosen by itself: it copies the straight runs entry by entry as the
// scalar path does, and runs the whole job no faster than it on every processor measured
// (bench/README.md, "Which path is chosen" and "One pass per paragraph"); it stays for
// PARSETTA_DECODER=avx2 and its tests.
TStretchPath BestStretchPath() {
    return ProcessorHas(TStretchPath::Avx512) ? TStretchPath::Avx512 : TStretchPath::Scalar;
}

TStretchPath ChooseStretchPath(const char* forced) {
    if (forced != nullptr) {
        // An unknown name and a path the processor lacks are treated alike: both fall through to
        // the best path without a message.
        const std::optional<TStretchPath> named = StretchPathNamed(forced);
        if (named && ProcessorHas(*named)) {
            return *named;
        }
    }
    return BestStretchPath();
}

TStretchPath ChosenStretchPath() {
    // Initialised on the first call, once even with several threads; changing the variable later
    // has no effect.
    static const TStretchPath chosen = ChooseStretchPath(std::getenv("PARSETTA_DECODER"));
    return chosen;
}

std::string_view StretchPathName(TStretchPath path) {
    switch (path) {
    case TStretchPath::Avx2:
        return "avx2";
    case TStretchPath::Avx512:
        return "avx512";
    default:
        return "scalar";
    }
}

// Compares with StretchPathName's own spellings, so the two cannot drift apart; the match is
// exact, and "AVX2" is not found. A new path needs a case there, or it would be called "scalar",
// and a place in this list.
std::optional<TStretchPath> StretchPathNamed(std::string_view name) {
    for (TStretchPath path : {TStretchPath::Scalar, TStretchPath::Avx2, TStretchPath::Avx512}) {
        if (name == StretchPathName(path)) {
            return path;
        }
    }
    return std::nullopt;
}

} // namespace parsetta::core
