// memchr for the page's engine, in place of the C library's: sixteen bytes a step with
// WebAssembly SIMD, where the library's goes a word at a time. The core looks for every
// paragraph's end with it, over the whole document.
#include <wasm_simd128.h>

#include <cstddef>
#include <cstdint>

extern "C" void* memchr(const void* source, int value, std::size_t length) {
    const auto* bytes = static_cast<const unsigned char*>(source);
    const auto wanted = static_cast<unsigned char>(value);
    const v128_t pattern = wasm_i8x16_splat(static_cast<signed char>(wanted));
    std::size_t at = 0;
    for (; at + 16 <= length; at += 16) {
        const std::uint32_t found =
            wasm_i8x16_bitmask(wasm_i8x16_eq(wasm_v128_load(bytes + at), pattern));
        if (found != 0) {
            return const_cast<unsigned char*>(bytes + at + __builtin_ctz(found));
        }
    }
    for (; at < length; ++at) {
        if (bytes[at] == wanted) {
            return const_cast<unsigned char*>(bytes + at);
        }
    }
    return nullptr;
}
