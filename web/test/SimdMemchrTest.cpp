// The page engine's memchr (web/src/SimdMemchr.cpp) against a byte loop: every start within a
// block of sixteen, lengths on both sides of each step of sixteen, a byte found first in the
// steps or in the tail, found nowhere, found in every byte, NUL, and values past 255, which
// memchr takes modulo 256. Run by web/test.sh under Node.js; it prints each case that differs.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

const void* ByteLoop(const unsigned char* bytes, int value, std::size_t length) {
    for (std::size_t at = 0; at < length; ++at) {
        if (bytes[at] == static_cast<unsigned char>(value)) {
            return bytes + at;
        }
    }
    return nullptr;
}

} // namespace

int main() {
    constexpr std::size_t Size = 160;
    unsigned char block[Size];
    int wrong = 0;
    int cases = 0;
    // Where the wanted byte stands: nowhere, at each position, and everywhere.
    for (int placed = -1; placed <= static_cast<int>(Size); ++placed) {
        for (std::size_t at = 0; at < Size; ++at) {
            block[at] = placed == static_cast<int>(Size) || static_cast<int>(at) == placed
                            ? 0xC8
                            : static_cast<unsigned char>(at % 0x7F);
        }
        for (const int value : {0xC8, 0x1C8, -56, 0}) {
            for (std::size_t start = 0; start < 16; ++start) {
                for (std::size_t length = 0; start + length <= Size; ++length) {
                    ++cases;
                    const void* found = std::memchr(block + start, value, length);
                    if (found != ByteLoop(block + start, value, length)) {
                        ++wrong;
                        std::printf("placed %d, value %d, start %zu, length %zu: wrong\n", placed,
                                    value, start, length);
                    }
                }
            }
        }
    }
    std::printf("%d cases, %d wrong\n", cases, wrong);
    return wrong == 0 ? 0 : 1;
}
