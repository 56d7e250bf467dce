/*
 * Builds two 256-entry tables of expected output texts, one for each form of YEH, from three
 * hand-written lists. `BuildReference` pours the lists into one array through a helper that
 * refuses a code listed twice, and then overwrites the `YehCodes` entries if the Farsi form is
 * wanted. A code that is in none of the lists, such as 79, keeps an empty string.
 * `ReferenceCharMap` builds both tables once and afterwards only hands out references to them.
 */
#include "ReferenceCharMap.h"

#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "Utf8.h"

namespace {

// A code that gives one or two code points.
struct TCodePoints {
    int Code;
    char32_t First;
    // Zero means that there is no second code point, so U+0000 cannot be given as one.
    char32_t Second = 0;
};

// A code that gives an ASCII text.
struct TLiteral {
    int Code;
    std::string_view Text;
};

// A letter and every code of the four letter blocks that gives it.
struct TLetter {
    char32_t Letter;
    // The list only refers to its codes. They live as long as `Letters` because they are written
    // in braces inside its initializer; a list taken from a shorter-lived object would dangle.
    std::initializer_list<int> Codes;
};

// The codes outside the letter blocks, in code order.
constexpr TLiteral Literals[] = {
    {32, " "},  {34, "&quot;"}, {35, "#"},  {36, "$"},    {38, "/"}, {39, "-"},
    {40, ")"},  {41, "("},      {43, "+"},  {45, "-"},    {46, ","}, {47, "."},
    {58, ":"},  {60, "&gt;"},   {61, "="},  {62, "&lt;"}, {66, "]"}, {67, "["},
    {68, "\\"}, {69, "!"},      {132, " "}, {202, " "},
};

constexpr TCodePoints Symbols[] = {
    {33, 0x25CF},
    {37, 0x066A},
    {42, 0x066D},
    {44, 0x060C},
    {48, 0x0660},
    {49, 0x0661},
    {50, 0x0662},
    {51, 0x0663},
    {52, 0x0664},
    {53, 0x0665},
    {54, 0x0666},
    {55, 0x0667},
    {56, 0x0668},
    {57, 0x0669},
    {59, 0x061B},
    {63, 0x061F},
    {64, 0x00BB},
    {65, 0x00AB},
    {70, 0xFDF2},
    {71, 0x064E},
    {72, 0x064F},
    {73, 0x0650},
    {74, 0x064B},
    {75, 0x064C},
    {76, 0x064D},
    {77, 0x0652},
    {78, 0x0651},
    {80, 0x0653},
    {81, 0x0670},
    {82, 0x0651},
    {83, 0x0651},
    {84, 0x0651},
    {85, 0x0651},
    {86, 0x0651},
    {87, 0x0651},
    {88, 0x200C},
    {89, 0x0621},
    {130, 0x0647},
    {131, 0x0640},
    {159, 0x062A},
    {160, 0x064A},
    {161, 0x0626},
    {162, 0x0626},
    {203, 0x0626},
    {230, 0x0629},
    {231, 0x0649},
    {232, 0x0626},
    {233, 0x0647},
    {253, 0x0621},
    // Two letters each, in logical order.
    {234, 0x0644, 0x0627},
    {235, 0x0644, 0x0627},
    {236, 0x0644, 0x0623},
    {237, 0x0644, 0x0623},
    {238, 0x0644, 0x0625},
    {239, 0x0644, 0x0625},
    {240, 0x0644, 0x0622},
    {241, 0x0644, 0x0622},
    {242, 0x0622},
    {243, 0x0622},
    {244, 0x0627, 0x064B},
    {245, 0x0627, 0x064B},
    {246, 0x0641, 0x064A},
    {247, 0x0644, 0x064A},
    {248, 0x0644, 0x064A},
    {249, 0x0644, 0x0649},
    {250, 0x0644, 0x0649},
    {251, 0x0644, 0x0645},
    {252, 0x0644, 0x0645},
};

// Blocks 90-129, 133-158, 163-201 and 204-229, letter by letter.
const TLetter Letters[] = {
    {0x0627, {90, 163}},
    {0x0628, {91, 133, 164, 204}},
    {0x062A, {92, 134, 165, 196, 205}},
    {0x062B, {93, 135, 166, 206}},
    {0x067E, {94, 136, 167, 207}},
    {0x062C, {95, 137, 168, 208}},
    {0x0640, {96}},
    {0x062D, {97, 138, 169, 209}},
    {0x062E, {98, 139, 170, 210}},
    {0x0686, {99, 140, 171, 211}},
    {0x062F, {100, 172}},
    {0x0630, {101, 173}},
    {0x0631, {102, 174}},
    {0x0632, {103, 175}},
    {0x0698, {104, 176}},
    {0x0633, {105, 141, 177, 212}},
    {0x0634, {106, 142, 178, 213}},
    {0x0635, {107, 143, 179, 214}},
    {0x0636, {108, 144, 180, 215}},
    {0x0637, {109, 145, 181, 216}},
    {0x0638, {110, 146, 182, 217}},
    {0x0639, {111, 147, 183, 218}},
    {0x063A, {112, 148, 184, 219}},
    {0x0641, {113, 149, 185, 220}},
    {0x0642, {114, 150, 186, 221}},
    {0xFB6A, {115, 151, 187, 222}},
    {0x06A9, {116, 152, 188, 223}},
    {0x06AF, {117, 153, 189, 224}},
    {0x0644, {118, 154, 190, 225}},
    {0x0645, {119, 155, 191, 226}},
    {0x0646, {120, 156, 192, 227}},
    {0x0647, {121, 157, 193, 228}},
    {0x0648, {122, 194}},
    {0x064A, {123, 158, 195, 197, 229}},
    {0x0629, {124}},
    {0x0649, {125}},
    {0x0623, {126, 198}},
    {0x0625, {127, 199}},
    {0x0624, {128, 200}},
    {0x0626, {129, 201}},
};

std::array<std::string, 256> BuildReference(bool farsiYeh) {
    std::array<std::string, 256> map;
    // Kept apart from the texts so that a repeated code is noticed by its number, whatever text it
    // was given.
    std::array<bool, 256> assigned{};
    // Each code is written down once: a second assignment is a slip in the tables above.
    auto assign = [&](int code, std::string text) {
        // The checked `at` comes first: a code outside 0 to 255 throws here, before the unchecked
        // indexing below can touch memory outside the arrays.
        if (assigned.at(code)) {
            throw std::logic_error("code listed twice: " + std::to_string(code));
        }
        assigned[code] = true;
        map[code] = std::move(text);
    };
    for (const auto& [code, text] : Literals) {
        assign(code, std::string(text));
    }
    for (const auto& [code, first, second] : Symbols) {
        // Code 244 has U+0627 and U+064B and gives both encodings one after the other; code 33 has
        // no second code point and gives U+25CF alone.
        assign(code, Utf8Encode(first) + (second != 0 ? Utf8Encode(second) : ""));
    }
    for (const auto& [letter, codes] : Letters) {
        for (const int code : codes) {
            assign(code, Utf8Encode(letter));
        }
    }
    // Must follow the three loops and write to the map directly: these codes are already assigned,
    // so `assign` would throw. Code 125 changes from U+0649 here, the other six from U+064A.
    if (farsiYeh) {
        for (const int code : YehCodes) {
            map[code] = Utf8Encode(0x06CC);
        }
    }
    return map;
}

} // namespace

const std::array<std::string, 256>& ReferenceCharMap(bool farsiYeh) {
    // The first call builds both tables, whichever is asked for. Being static, they stay valid
    // until the program ends, so callers may keep the reference.
    static const auto arabicYeh = BuildReference(false);
    static const auto farsiYehMap = BuildReference(true);
    return farsiYeh ? farsiYehMap : arabicYeh;
}
