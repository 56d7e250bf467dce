// Bytes written through a raw cursor: the room the decoder writes into, and the job's output
// that it writes into directly.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace parsetta::core {

// Bytes written at a cursor into room set aside beforehand, so that a stretch of characters
// needs one check for room and no append per byte. The room grows by doubling, is never
// shrunk, and is not filled before it is written.
class TByteRoom {
public:
    explicit TByteRoom(std::size_t room = 0) {
        if (room > 0) {
            Grow(room);
        }
    }
    TByteRoom(const TByteRoom&) = delete;
    TByteRoom& operator=(const TByteRoom&) = delete;
    ~TByteRoom() { delete[] Bytes; }

    // Room for `n` more bytes at the cursor, valid until the next call that grows the room.
    char* Reserve(std::size_t n) {
        if (Capacity - Used < n) [[unlikely]] {
            Grow(n);
        }
        return Bytes + Used;
    }
    // Moves the cursor to `at`, inside the room that `Reserve` gave.
    void MoveTo(const char* at) { Used = static_cast<std::size_t>(at - Bytes); }
    void Append(std::string_view bytes) {
        if (bytes.empty()) {
            return; // an empty view may hold no pointer at all
        }
        std::memcpy(Reserve(bytes.size()), bytes.data(), bytes.size());
        Used += bytes.size();
    }
    // Drops what was written from `size` on.
    void CutTo(std::size_t size) { Used = std::min(Used, size); }
    // Writes again the `length` bytes that stood at `from` (at or past the cursor, and written
    // since the last cut) at the cursor.
    void AppendFrom(std::size_t from, std::size_t length) {
        if (length > 0) {
            std::memmove(Bytes + Used, Bytes + from, length);
            Used += length;
        }
    }
    std::size_t Size() const { return Used; }
    std::string_view Written(std::size_t from = 0) const { return {Bytes + from, Used - from}; }
    void Clear() { Used = 0; }

private:
    [[gnu::noinline]] void Grow(std::size_t n) {
        const std::size_t capacity = std::max(Capacity * 2, Used + n + 256);
        // Left unfilled: a byte is written before it is read, and a letter's page would pay for
        // filling room it never uses.
        char* const bytes = new char[capacity];
        if (Used > 0) {
            std::memcpy(bytes, Bytes, Used);
        }
        delete[] Bytes;
        Bytes = bytes;
        Capacity = capacity;
    }

    // Owned; a string or vector would fill the room when it grows.
    char* Bytes = nullptr;
    std::size_t Capacity = 0;
    std::size_t Used = 0;
};

} // namespace parsetta::core
