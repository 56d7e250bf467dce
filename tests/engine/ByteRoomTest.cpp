// The byte room the decoder and the job's output write into: `Reserve(n)` leaves n bytes free at
// the cursor however full the room already is, and growing keeps what was written. Under
// AddressSanitizer a write past the room fails the test.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "ByteRoom.h"

namespace {

using parsetta::core::TByteRoom;

// Fills the `n` bytes that `Reserve(n)` gives with `fill` and moves the cursor past them.
void WriteReserved(TByteRoom& room, std::size_t n, char fill) {
    if (n == 0) {
        return; // an empty room has no bytes to point at yet
    }
    char* const at = room.Reserve(n);
    std::memset(at, fill, n);
    room.MoveTo(at + n);
}

TEST(ByteRoom, ReserveLeavesRoomForThatManyBytesHoweverFullTheRoomIs) {
    const struct {
        std::size_t Start; // the room set aside at construction
        std::size_t Used;  // written before the reservation
        std::size_t Reserved;
    } cases[] = {
        {0, 0, 1},           {0, 0, 100000},
        {0, 5000, 20000},    // more than double the room, with much of it used
        {64, 64, 1},         // a full room
        {4096, 4000, 8192},  // a little room left, less than asked
        {4096, 1, 1 << 20},  // far more than double
        {1000, 999, 1257},   // the room's slack used up as well
        {0, 300000, 300000}, // as much again as is written
    };
    for (const auto& c : cases) {
        TByteRoom room(c.Start);
        WriteReserved(room, c.Used, 'a');
        WriteReserved(room, c.Reserved, 'b');
        ASSERT_EQ(room.Size(), c.Used + c.Reserved) << c.Start << " " << c.Used;
        EXPECT_EQ(room.Written(), std::string(c.Used, 'a') + std::string(c.Reserved, 'b'))
            << c.Start << " " << c.Used << " " << c.Reserved;
    }
}

TEST(ByteRoom, AppendCutAndCopyKeepTheBytesInPlace) {
    TByteRoom room;
    std::string expected;
    for (int i = 0; i < 2000; ++i) {
        const std::string piece(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
        room.Append(piece);
        expected += piece;
    }
    room.Append({});
    ASSERT_EQ(room.Written(), expected);
    EXPECT_EQ(room.Written(10), std::string_view(expected).substr(10));

    // A paragraph taken back out, then one written again from further on.
    room.CutTo(5000);
    room.CutTo(90000); // past the cursor: nothing changes
    EXPECT_EQ(room.Written(), expected.substr(0, 5000));
    room.AppendFrom(6000, 300);
    EXPECT_EQ(room.Written(), expected.substr(0, 5000) + expected.substr(6000, 300));

    room.Clear();
    EXPECT_EQ(room.Size(), 0u);
    room.Append("x");
    EXPECT_EQ(room.Written(), "x");
}

} // namespace
