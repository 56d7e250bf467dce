// The decoder's inner loop on every path this processor has (scalar, AVX2, AVX-512), against the
// scalar path: the same bytes, the same end and the same fonts on every writer's table, over
// stretches with stops and font codes dense and sparse, long and short, and entries of every
// length; font codes switched inside a stretch at every place of a vector block; and how a path is
// chosen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "HtmlWriter.h"
#include "ParagraphDecoder.h"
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

// Fonts for the tests: 0 and 2 look the same, 1 differs, 3 has the longest text the decoder
// takes, 4 shows nothing.
parsetta::core::TStyleTagTable TestTags() {
    parsetta::core::TStyleTagTable tags{};
    tags[0] = {"<b>", "</b>"};
    tags[1] = {"<i>", "</i>"};
    tags[2] = {"<b>", "</b>"};
    tags[3] = {"<span class=\"thirty-one bytes\">", "</span>"};
    return tags;
}
const parsetta::core::TInlineTags InlineTags = parsetta::core::InlineTagsOf(TestTags());
const parsetta::core::TFontLooks Looks = parsetta::core::LooksOf(TestTags());

// The fonts before a stretch: with the test's tags (or none), font `chosen` chosen and still open.
parsetta::core::TFontSwitch FontsBefore(bool tags, int chosen = parsetta::core::NoFont) {
    return {&Looks, tags ? &InlineTags : nullptr, chosen, chosen, false};
}

// What a path wrote, where it stopped, and the fonts after it.
struct TRun {
    std::size_t Consumed;
    std::string Output;
    int ChosenFont;
    int OpenFont;
    bool Shown;

    bool operator==(const TRun&) const = default;
};
std::ostream& operator<<(std::ostream& out, const TRun& run) {
    return out << run.Consumed << " codes taken, \"" << run.Output << "\", font " << run.ChosenFont
               << " chosen, " << run.OpenFont << " open" << (run.Shown ? ", shown" : "");
}

// Runs `map` over the first `count` of `codes` (all by default), which sit alone in their
// allocation as the document's bytes so that the address sanitizer sees a read past them, into
// the room the table asks for after a few bytes already written, and checks that nothing past
// that room changed.
TRun MapWith(parsetta::core::TMapStretch map, const std::vector<std::uint8_t>& codes,
             const parsetta::core::TStretchTable& table, parsetta::core::TFontSwitch fonts,
             std::size_t count = std::string::npos) {
    count = std::min(count, codes.size());
    constexpr std::size_t Written = 3;
    constexpr char Guard = '\x5A';
    const std::size_t roomEnd = Written + table.RoomPerCode * count;
    std::vector<char> room(roomEnd + 64, Guard);
    char* at = room.data() + Written;
    const std::uint8_t* const end =
        map(codes.data(), codes.data() + count, codes.data() + codes.size(), table, fonts, at);
    for (std::size_t i = roomEnd; i < room.size(); ++i) {
        EXPECT_EQ(room[i], Guard) << "written past the room at " << i;
    }
    return {static_cast<std::size_t>(end - codes.data()), std::string(room.data() + Written, at),
            fonts.ChosenFont, fonts.OpenFont, fonts.Shown};
}

// Codes, how many of them a stretch takes, and what it writes.
struct TStretchCase {
    const char* Name;
    std::vector<std::uint8_t> Codes;
    std::size_t Consumed;
    std::string Output;
};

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

class StretchPaths : public testing::TestWithParam<TStretchPath> {
protected:
    void SetUp() override {
        Map = parsetta::core::MapStretchOn(GetParam());
        if (Map == nullptr) {
            GTEST_SKIP() << "this processor has no " << parsetta::core::StretchPathName(GetParam())
                         << " path";
        }
    }

    parsetta::core::TMapStretch Map = nullptr;
};

TEST_P(StretchPaths, WriteWhatTheScalarPathWrites) {
    using namespace parsetta::core;
    struct TCase {
        const char* Name;
        const TCharTable& Chars;
        bool FarsiRun;
        // Whether the stretch switches styles itself (the page) or ends at a font code.
        bool FontsInline;
    };
    const TCase cases[] = {
        {"html, Arabic YEH", HtmlChars(false), true, true},
        {"html, Farsi YEH", HtmlChars(true), true, true},
        {"html, fonts as events", HtmlChars(false), true, false},
        {"text", TextChars(false), true, true},
        {"plain run, escaped", EscapedPlainBytes(), false, true},
        {"plain run, fonts as events", EscapedPlainBytes(), false, false},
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
        const TStretchTable table =
            MakeStretchTable(test.Chars, Stops(test.FarsiRun), test.FontsInline);
        std::vector<std::uint8_t> stops;
        for (int code = 0; code < 256; ++code) {
            if (table.Entries[code].Length & TStretchTable::Marks) {
                stops.push_back(static_cast<std::uint8_t>(code));
            }
        }
        for (const TShape& shape : shapes) {
            for (std::size_t length : lengths) {
                for (int round = 0; round < 4; ++round) {
                    const std::vector<std::uint8_t> codes =
                        Codes(random, length, shape.Common, stops, shape.StopEvery, shape.AnyEvery);
                    const TFontSwitch fonts = FontsBefore(test.FontsInline, round - 1);
                    ASSERT_EQ(MapWith(Map, codes, table, fonts),
                              MapWith(&MapStretch, codes, table, fonts))
                        << test.Name << ", " << length << " codes, a stop in " << shape.StopEvery;
                }
            }
        }
    }
}

// A stretch of letters with one font code in it, at every place of the first vector blocks (the
// argument the stretch's last code, or past it), and with the stops that end the stretch.
TEST_P(StretchPaths, SwitchStylesWhereTheyStand) {
    using namespace parsetta::core;
    const TCharTable& chars = HtmlChars(false);
    const TStretchTable inline_ = MakeStretchTable(chars, Stops(true), true);
    const TStretchTable events = MakeStretchTable(chars, Stops(true), false);
    // Letters of two bytes, and the ZWNJ (three bytes), which the vector paths leave to the table.
    const std::vector<std::uint8_t> letters = {90, 91, 104, 116, 133, 163, 204, 229, 254};
    auto text = [&chars](const std::vector<std::uint8_t>& codes, std::size_t from, std::size_t to) {
        std::string out;
        for (std::size_t i = from; i < to; ++i) {
            out += chars[codes[i]].View();
        }
        return out;
    };
    for (std::size_t length : {2, 3, 8, 9, 17, 63, 64, 65, 66, 129, 200}) {
        std::vector<std::uint8_t> codes(length);
        for (std::size_t i = 0; i < length; ++i) {
            codes[i] = letters[i % letters.size()];
        }
        for (std::size_t at = 0; at < length && at < 140; ++at) {
            std::vector<std::uint8_t> withCode = codes;
            withCode[at] = 0xFF;
            const std::string where =
                std::to_string(length) + " codes, font code at " + std::to_string(at);
            if (at + 1 == length) {
                // Its argument lies past the stretch: the stretch ends at it, fonts unchanged.
                EXPECT_EQ(MapWith(Map, withCode, inline_, FontsBefore(true)),
                          (TRun{at, text(withCode, 0, at), NoFont, NoFont, false}))
                    << where;
                continue;
            }
            withCode[at + 1] = 1;
            EXPECT_EQ(MapWith(Map, withCode, inline_, FontsBefore(true)),
                      (TRun{length, text(withCode, 0, at) + "<i>" + text(withCode, at + 2, length),
                            1, 1, true}))
                << where;
            // Font 3's text is the longest the decoder takes, copied whole from font 0's.
            withCode[at + 1] = 3;
            EXPECT_EQ(MapWith(Map, withCode, inline_, FontsBefore(true, 0)),
                      (TRun{length,
                            text(withCode, 0, at) + "</b><span class=\"thirty-one bytes\">" +
                                text(withCode, at + 2, length),
                            3, 3, true}))
                << where;
            // Font 2 looks as font 0 does: nothing changes, not even the font chosen.
            withCode[at + 1] = 2;
            EXPECT_EQ(
                MapWith(Map, withCode, inline_, FontsBefore(true, 0)),
                (TRun{length, text(withCode, 0, at) + text(withCode, at + 2, length), 0, 0, false}))
                << where;
            // Without tags the font code is a stop, which the decoder tells its writer of.
            EXPECT_EQ(MapWith(Map, withCode, events, FontsBefore(false, 0)),
                      (TRun{at, text(withCode, 0, at), 0, 0, false}))
                << where;
        }
    }

    struct TCase {
        const char* Name;
        std::vector<std::uint8_t> Codes;
        int ChosenBefore;
        TRun Expected;
    };
    const std::string letter(chars[90].View());
    const TCase cases[] = {
        {"two switches in a row",
         {90, 0xFF, 1, 0xFF, 0, 90},
         NoFont,
         {6, letter + "<i></i><b>" + letter, 0, 0, true}},
        {"back to the font chosen",
         {0xFF, 1, 90, 0xFF, 0},
         0,
         {5, "</b><i>" + letter + "</i><b>", 0, 0, true}},
        {"a font that shows nothing after none",
         {90, 0xFF, 4, 90},
         NoFont,
         {4, letter + letter, NoFont, NoFont, false}},
        {"a font that shows nothing closes the open one",
         {90, 0xFF, 4, 90},
         1,
         {4, letter + "</i>" + letter, 4, 4, true}},
        {"a font past the table", {0xFF, 200, 90}, 0, {3, "</b>" + letter, 200, 200, true}},
        {"the argument is a stop's code",
         {0xFF, 0x0F, 90, 0x1F},
         NoFont,
         {3, letter, NoFont, NoFont, false}},
        // Whether that end byte ends the document's text is for the decoder to say.
        {"the argument is the end byte",
         {90, 0xFF, 0x1F, 90},
         NoFont,
         {1, letter, NoFont, NoFont, false}},
        {"a stop right after the switch",
         {90, 0xFF, 1, 0x1F, 90},
         NoFont,
         {3, letter + "<i>", 1, 1, true}},
        {"a mode code ends the stretch",
         {90, 0xFF, 1, 0x0F, 1},
         NoFont,
         {3, letter + "<i>", 1, 1, true}},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(MapWith(Map, test.Codes, inline_, FontsBefore(true, test.ChosenBefore)),
                  test.Expected)
            << test.Name;
    }
}

// A Farsi number between characters is written in reverse inside the stretch; one that a stop or
// the stretch's end follows ends the stretch, since the decoder may have more digits to add.
TEST_P(StretchPaths, WriteNumbersAloneInReverse) {
    using namespace parsetta::core;
    const TCharTable& chars = HtmlChars(false);
    const TStretchTable farsi = MakeStretchTable(chars, Stops(true), true);
    auto text = [&chars](std::initializer_list<std::uint8_t> codes) {
        std::string out;
        for (std::uint8_t code : codes) {
            out += chars[code].View();
        }
        return out;
    };
    const TStretchCase cases[] = {
        {"between letters", {90, '1', '2', '3', 91}, 5, text({90, '3', '2', '1', 91})},
        {"one digit, then a ZWNJ", {90, '7', 254, 90}, 4, text({90, '7', 254, 90})},
        {"two numbers", {'1', '2', 32, '3', '4', 90}, 6, text({'2', '1', 32, '4', '3', 90})},
        {"at the stretch's end", {90, '1', '2'}, 1, text({90})},
        {"before the end byte", {90, '1', 0x1F, 90}, 1, text({90})},
        {"before a mode code", {90, '1', 0x0F, 0, 90}, 1, text({90})},
        {"before a font code", {90, '1', 0xFF, 1, 90}, 1, text({90})},
    };
    for (const TStretchCase& test : cases) {
        EXPECT_EQ(MapWith(Map, test.Codes, farsi, FontsBefore(true)),
                  (TRun{test.Consumed, test.Output, NoFont, NoFont, false}))
            << test.Name;
    }

    // A long number across the vector blocks, from every place of the first block.
    for (std::size_t at = 0; at < 64; ++at) {
        std::vector<std::uint8_t> codes(at, 91);
        std::string expected;
        for (std::size_t i = 0; i < at; ++i) {
            expected += chars[91].View();
        }
        constexpr int Digits = 70;
        for (int i = 0; i < Digits; ++i) {
            codes.push_back(static_cast<std::uint8_t>('0' + i % 10));
        }
        for (int i = Digits - 1; i >= 0; --i) {
            expected += chars['0' + i % 10].View();
        }
        codes.push_back(90);
        expected += chars[90].View();
        EXPECT_EQ(MapWith(Map, codes, farsi, FontsBefore(true)),
                  (TRun{codes.size(), expected, NoFont, NoFont, false}))
            << Digits << " digits after " << at << " letters";
    }
    // In a plain run digits are characters like any other.
    const TStretchTable plain = MakeStretchTable(EscapedPlainBytes(), Stops(false), true);
    EXPECT_EQ(MapWith(Map, {'a', '1', '2', 'b', '3'}, plain, FontsBefore(true)),
              (TRun{5, "a12b3", NoFont, NoFont, false}));
}

// A stretch ends where the paragraph's text does, three bytes before an end pair (0x00 0x06),
// wherever that falls in a vector block, also past the stretch's last code; a code whose argument
// or whose number's last digit lies there ends the stretch before it. Half a pair at the
// document's end ends nothing.
TEST_P(StretchPaths, EndWhereTheParagraphsTextEnds) {
    using namespace parsetta::core;
    const TCharTable& chars = HtmlChars(false);
    const TStretchTable farsi = MakeStretchTable(chars, Stops(true), true);
    const std::vector<std::uint8_t> letters = {90, 91, 104, 116, 133, 163, 204, 229, 254};
    auto text = [&chars](const std::vector<std::uint8_t>& codes, std::size_t to) {
        std::string out;
        for (std::size_t i = 0; i < to; ++i) {
            out += chars[codes[i]].View();
        }
        return out;
    };
    for (std::size_t length : {8, 40, 64, 67, 68, 69, 130, 200}) {
        std::vector<std::uint8_t> codes(length);
        for (std::size_t i = 0; i < length; ++i) {
            codes[i] = letters[i % letters.size()];
        }
        for (std::size_t pair = 0; pair + 1 < length; ++pair) {
            std::vector<std::uint8_t> ended = codes;
            ended[pair] = 0x00;
            ended[pair + 1] = 0x06;
            const std::size_t end = pair < 3 ? length : pair - 3;
            const std::string where =
                std::to_string(length) + " codes, the end pair at " + std::to_string(pair);
            if (pair < 3) {
                // Its text would end before the stretch began: only the pair's codes are read.
                ended[pair + 1] = 90;
            }
            EXPECT_EQ(MapWith(Map, ended, farsi, FontsBefore(true)),
                      (TRun{end, text(ended, end), NoFont, NoFont, false}))
                << where;
            // The stretch's last code before the end: the end is still found, past it.
            if (end > 1 && end < length) {
                EXPECT_EQ(MapWith(Map, ended, farsi, FontsBefore(true), end + 1),
                          (TRun{end, text(ended, end), NoFont, NoFont, false}))
                    << where << ", the stretch one code longer";
            }
        }
        // The pair's first byte as the document's last: no end.
        std::vector<std::uint8_t> half(codes.begin(), codes.end() - 1);
        half.push_back(0x00);
        EXPECT_EQ(MapWith(Map, half, farsi, FontsBefore(true)),
                  (TRun{length, text(half, length), NoFont, NoFont, false}))
            << length << " codes, half a pair at the end";
    }

    const std::string letter(chars[90].View());
    const TStretchCase cases[] = {
        {"a font code whose argument is where the text ends", {90, 0xFF, 1, 2, 3, 0, 6}, 1, letter},
        {"a font code right before", {90, 0xFF, 1, 1, 2, 3, 0, 6}, 3, letter + "<i>"},
        {"a number up to where the text ends", {90, '1', '2', 1, 2, 3, 0, 6}, 1, letter},
        {"a number right before",
         {90, '1', '2', 90, 1, 2, 3, 0, 6},
         4,
         letter + std::string(chars['2'].View()) + std::string(chars['1'].View()) + letter},
        {"two ends: the first", {90, 90, 1, 2, 0, 6, 90, 0, 6}, 1, letter},
    };
    for (const TStretchCase& test : cases) {
        const TRun run = MapWith(Map, test.Codes, farsi, FontsBefore(true));
        EXPECT_EQ(run.Consumed, test.Consumed) << test.Name;
        EXPECT_EQ(run.Output, test.Output) << test.Name;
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
    // AVX-512 where the processor has it; else scalar, which runs the whole job faster than the
    // AVX2 path on every processor measured.
    EXPECT_EQ(best, MapStretchOn(TStretchPath::Avx512) != nullptr ? TStretchPath::Avx512
                                                                  : TStretchPath::Scalar);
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
