// The decoder's inner loop on every path this processor has (scalar, AVX2, AVX-512), against the
// scalar path: the same bytes and the same end on every writer's table, over stretches with stops
// dense and sparse, long and short, and entries of every length; and how a path is chosen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "HtmlWriter.h"
#include "stretch/StretchPaths.h"

namespace parsetta::core {
// Paths by name in the tests' names and messages.
void PrintTo(TStretchPath path, std::ostream* out) {
    *out << StretchPathName(path);
}
} // namespace parsetta::core

namespace {

using parsetta::core::TStretchPath;

// The codes that end a stretch of a Farsi run (the codes, the end byte, the digits) and of a
// plain run (the codes and the end byte).
std::array<bool, 256> Stops(bool digits) {
    std::array<bool, 256> stops{};
    stops[0x1F] = stops[0x0F] = stops[0xFF] = true;
    for (int digit = '0'; digit <= '9'; ++digit) {
        stops[digit] = digits;
    }
    return stops;
}

// What a path wrote and where it stopped.
struct TRun {
    std::size_t Consumed;
    std::string Output;

    bool operator==(const TRun&) const = default;
};

// Runs `map` over `codes`, which sit alone in their allocation so that the address sanitizer sees
// a read past them, into room of 8 bytes per code after a few bytes already written, and checks
// that nothing past that room changed.
TRun MapWith(parsetta::core::TMapStretch map, const std::vector<std::uint8_t>& codes,
             const parsetta::core::TStretchTable& table) {
    constexpr std::size_t Written = 3;
    constexpr char Guard = '\x5A';
    std::vector<char> room(Written + 8 * codes.size() + 64, Guard);
    char* at = room.data() + Written;
    parsetta::core::TFontSwitch fonts;
    const std::uint8_t* const end =
        map(codes.data(), codes.data() + codes.size(), table, fonts, at);
    for (std::size_t i = Written + 8 * codes.size(); i < room.size(); ++i) {
        EXPECT_EQ(room[i], Guard) << "written past the room at " << i;
    }
    return {static_cast<std::size_t>(end - codes.data()), std::string(room.data() + Written, at)};
}

// Codes drawn mostly from `common`, with a stop about once in `stopEvery` codes (0: none) and
// any code at all once in `anyEvery`.
std::vector<std::uint8_t> Codes(std::mt19937& random, std::size_t count,
                                const std::vector<std::uint8_t>& common,
                                const std::vector<std::uint8_t>& stops, unsigned stopEvery,
                                unsigned anyEvery) {
    std::vector<std::uint8_t> codes(count);
    for (std::uint8_t& code : codes) {
        if (stopEvery != 0 && random() % stopEvery == 0) {
            code = stops[random() % stops.size()];
        } else if (random() % anyEvery == 0) {
            code = static_cast<std::uint8_t>(random());
        } else {
            code = common[random() % common.size()];
        }
    }
    return codes;
}

class StretchPaths : public testing::TestWithParam<TStretchPath> {};

TEST_P(StretchPaths, WriteWhatTheScalarPathWrites) {
    const parsetta::core::TMapStretch map = parsetta::core::MapStretchOn(GetParam());
    if (map == nullptr) {
        GTEST_SKIP() << "this processor has no " << parsetta::core::StretchPathName(GetParam())
                     << " path";
    }
    using namespace parsetta::core;
    struct TCase {
        const char* Name;
        const TCharTable& Chars;
        bool FarsiRun;
    };
    const TCase cases[] = {
        {"html, Arabic YEH", HtmlChars(false), true},
        {"html, Farsi YEH", HtmlChars(true), true},
        {"text", TextChars(false), true},
        {"plain run, escaped", EscapedPlainBytes(), false},
    };
    // Letters (two bytes), spaces and punctuation (one), the ZWNJ (three), a ligature (four),
    // the quotation mark (six in HTML), and codes with no text.
    const std::vector<std::uint8_t> prose = {90,  91,  92, 99, 102, 116, 117, 122, 163, 176,
                                             195, 229, 32, 32, 46,  44,  88,  64,  234, 34,
                                             38,  60,  1,  79, 254, 120, 121, 193, 200, 33};
    const std::vector<std::uint8_t> letters = {90, 91, 104, 116, 133, 163, 204, 229};
    struct TShape {
        const std::vector<std::uint8_t>& Common;
        unsigned StopEvery;
        unsigned AnyEvery;
    };
    const TShape shapes[] = {{prose, 17, 50},        {prose, 3, 10},          {prose, 200, 1000},
                             {letters, 0, 1u << 30}, {letters, 70, 1u << 30}, {prose, 0, 2}};
    const std::size_t lengths[] = {0, 1, 7, 8, 9, 31, 32, 33, 63, 64, 65, 127, 128, 129, 300, 5000};

    std::mt19937 random(20261216);
    for (const TCase& test : cases) {
        const TStretchTable table = MakeStretchTable(test.Chars, Stops(test.FarsiRun), false);
        std::vector<std::uint8_t> stops;
        for (int code = 0; code < 256; ++code) {
            if (table.Entries[code].Length & TStretchTable::StopBit) {
                stops.push_back(static_cast<std::uint8_t>(code));
            }
        }
        for (const TShape& shape : shapes) {
            for (std::size_t length : lengths) {
                for (int round = 0; round < 4; ++round) {
                    const std::vector<std::uint8_t> codes =
                        Codes(random, length, shape.Common, stops, shape.StopEvery, shape.AnyEvery);
                    ASSERT_EQ(MapWith(map, codes, table), MapWith(&MapStretch, codes, table))
                        << test.Name << ", " << length << " codes, a stop in " << shape.StopEvery;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPath, StretchPaths,
                         testing::Values(TStretchPath::Scalar, TStretchPath::Avx2,
                                         TStretchPath::Avx512),
                         [](const testing::TestParamInfo<TStretchPath>& info) {
                             return std::string(parsetta::core::StretchPathName(info.param));
                         });

TEST(StretchPathChoice, ForcedWhereTheProcessorHasItElseTheBest) {
    using namespace parsetta::core;
    const TStretchPath best = BestStretchPath();
    EXPECT_NE(MapStretchOn(best), nullptr);
    EXPECT_EQ(ChooseStretchPath(nullptr), best);
    EXPECT_EQ(ChooseStretchPath(""), best);
    EXPECT_EQ(ChooseStretchPath("AVX2"), best) << "names are lower case";
    EXPECT_EQ(ChooseStretchPath("sse"), best);
    EXPECT_EQ(ChooseStretchPath("scalar"), TStretchPath::Scalar);
    for (TStretchPath path : {TStretchPath::Avx2, TStretchPath::Avx512}) {
        const std::string name(StretchPathName(path));
        EXPECT_EQ(StretchPathNamed(name), path);
        EXPECT_EQ(ChooseStretchPath(name.c_str()), MapStretchOn(path) != nullptr ? path : best)
            << name;
    }
}

} // namespace
