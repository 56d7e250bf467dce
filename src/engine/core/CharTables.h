// The document's 8-bit character set mapped to UTF-8, as constant tables built at compile time.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <parsetta/Options.h>

namespace parsetta::core {

// One code's output: at most six bytes ("&quot;") and their count, eight bytes in all, so that
// the decoder copies an entry with one move.
struct TCharEntry {
    char Bytes[7] = {};
    std::uint8_t Length = 0;

    constexpr std::string_view View() const { return {Bytes, Length}; }
};
static_assert(sizeof(TCharEntry) == 8);

using TCharTable = std::array<TCharEntry, 256>;

// The UTF-8 bytes of `codePoint` into `out`; returns how many (0 from 0x200000 up). Values below
// 0x80, negative ones included, give their low 8 bits.
constexpr int EncodeUtf8(std::int32_t codePoint, char* out) {
    if (codePoint < 0x80) {
        out[0] = static_cast<char>(codePoint & 0xFF);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    if (codePoint < 0x200000) {
        out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
        out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 4;
    }
    return 0;
}

namespace detail {

// The codes whose letter switches between the Arabic and the Farsi YEH.
constexpr int YehCodes[] = {123, 125, 158, 160, 195, 197, 229};

constexpr std::int32_t ArabicYeh = 0x064A;
constexpr std::int32_t AlefMaksura = 0x0649;
constexpr std::int32_t FarsiYeh = 0x06CC;

// A letter and every code that gives it.
struct TLetterCodes {
    std::int32_t CodePoint;
    // Unused places are 0, a code that is never a letter.
    int Codes[6];
};

// The four letter blocks (90-129, 133-158, 163-201, 204-229) and the lone codes of the same
// letters, listed by letter.
constexpr TLetterCodes Letters[] = {
    {0x0627, {90, 163}},                         // ALEF
    {0x0628, {91, 133, 164, 204}},               // BEH
    {0x062A, {92, 134, 165, 196, 205, 159}},     // TEH
    {0x062B, {93, 135, 166, 206}},               // THEH
    {0x067E, {94, 136, 167, 207}},               // PEH
    {0x062C, {95, 137, 168, 208}},               // JEEM
    {0x0640, {96, 131}},                         // TATWEEL
    {0x062D, {97, 138, 169, 209}},               // HAH
    {0x062E, {98, 139, 170, 210}},               // KHAH
    {0x0686, {99, 140, 171, 211}},               // TCHEH
    {0x062F, {100, 172}},                        // DAL
    {0x0630, {101, 173}},                        // THAL
    {0x0631, {102, 174}},                        // REH
    {0x0632, {103, 175}},                        // ZAIN
    {0x0698, {104, 176}},                        // JEH
    {0x0633, {105, 141, 177, 212}},              // SEEN
    {0x0634, {106, 142, 178, 213}},              // SHEEN
    {0x0635, {107, 143, 179, 214}},              // SAD
    {0x0636, {108, 144, 180, 215}},              // DAD
    {0x0637, {109, 145, 181, 216}},              // TAH
    {0x0638, {110, 146, 182, 217}},              // ZAH
    {0x0639, {111, 147, 183, 218}},              // AIN
    {0x063A, {112, 148, 184, 219}},              // GHAIN
    {0x0641, {113, 149, 185, 220}},              // FEH
    {0x0642, {114, 150, 186, 221}},              // QAF
    {0xFB6A, {115, 151, 187, 222}},              // VEH
    {0x06A9, {116, 152, 188, 223}},              // KEHEH
    {0x06AF, {117, 153, 189, 224}},              // GAF
    {0x0644, {118, 154, 190, 225}},              // LAM
    {0x0645, {119, 155, 191, 226}},              // MEEM
    {0x0646, {120, 156, 192, 227}},              // NOON
    {0x0647, {121, 157, 193, 228, 130, 233}},    // HEH
    {0x0648, {122, 194}},                        // WAW
    {ArabicYeh, {123, 158, 195, 197, 229, 160}}, // YEH
    {0x0629, {124, 230}},                        // TEH MARBUTA
    {AlefMaksura, {125, 231}},                   // ALEF MAKSURA
    {0x0623, {126, 198}},                        // ALEF WITH HAMZA ABOVE
    {0x0625, {127, 199}},                        // ALEF WITH HAMZA BELOW
    {0x0624, {128, 200}},                        // WAW WITH HAMZA ABOVE
    {0x0626, {129, 201, 161, 162, 203, 232}},    // YEH WITH HAMZA ABOVE
};

// Codes outside the letter blocks that give one character.
struct TSingle {
    int Code;
    std::int32_t CodePoint;
};
constexpr TSingle Singles[] = {
    {33, 0x25CF}, {37, 0x066A}, {42, 0x066D}, {44, 0x060C},  {59, 0x061B},  {63, 0x061F},
    {64, 0x00BB}, {65, 0x00AB}, {70, 0xFDF2}, {71, 0x064E},  {72, 0x064F},  {73, 0x0650},
    {74, 0x064B}, {75, 0x064C}, {76, 0x064D}, {77, 0x0652},  {78, 0x0651},  {80, 0x0653},
    {81, 0x0670}, {82, 0x0651}, {83, 0x0651}, {84, 0x0651},  {85, 0x0651},  {86, 0x0651},
    {87, 0x0651}, {88, 0x200C}, {89, 0x0621}, {242, 0x0622}, {243, 0x0622}, {253, 0x0621},
};

// Codes that give two characters, in logical order (LAM before ALEF).
struct TPair {
    int Code;
    std::int32_t First;
    std::int32_t Second;
};
constexpr TPair Pairs[] = {
    {234, 0x0644, 0x0627}, {235, 0x0644, 0x0627}, {236, 0x0644, 0x0623}, {237, 0x0644, 0x0623},
    {238, 0x0644, 0x0625}, {239, 0x0644, 0x0625}, {240, 0x0644, 0x0622}, {241, 0x0644, 0x0622},
    {244, 0x0627, 0x064B}, {245, 0x0627, 0x064B}, {246, 0x0641, 0x064A}, {247, 0x0644, 0x064A},
    {248, 0x0644, 0x064A}, {249, 0x0644, 0x0649}, {250, 0x0644, 0x0649}, {251, 0x0644, 0x0645},
    {252, 0x0644, 0x0645},
};

// Codes that give ASCII text. Code 60 gives ">" and code 62 "<": the document stores the
// mirrored bracket of right-to-left text.
struct TLiteral {
    int Code;
    std::string_view Text;
};
constexpr TLiteral Literals[] = {
    {32, " "}, {34, "\""}, {35, "#"},  {36, "$"}, {38, "/"},  {39, "-"},  {40, ")"}, {41, "("},
    {43, "+"}, {45, "-"},  {46, ","},  {47, "."}, {58, ":"},  {60, ">"},  {61, "="}, {62, "<"},
    {66, "]"}, {67, "["},  {68, "\\"}, {69, "!"}, {132, " "}, {202, " "},
};

// The first of the ten digits that a choice of digits gives.
constexpr std::int32_t DigitZero(TDigits digits) {
    switch (digits) {
    case TDigits::Persian:
        return 0x06F0;
    case TDigits::Ascii:
        return '0';
    case TDigits::Arabic:
        break;
    }
    return 0x0660;
}

constexpr void SetCodePoints(TCharEntry& entry, std::int32_t first, std::int32_t second = -1) {
    entry = TCharEntry{};
    int length = EncodeUtf8(first, entry.Bytes);
    if (second >= 0) {
        length += EncodeUtf8(second, entry.Bytes + length);
    }
    entry.Length = static_cast<std::uint8_t>(length);
}

// Every code the map gives an output; codes 0 to 31, 79, 254 and 255 stay empty.
constexpr TCharTable BuildTable(bool farsiYeh, TDigits digits) {
    TCharTable table{};
    for (const TLetterCodes& letter : Letters) {
        for (int code : letter.Codes) {
            if (code != 0) {
                SetCodePoints(table[code], letter.CodePoint);
            }
        }
    }
    for (const TSingle& single : Singles) {
        SetCodePoints(table[single.Code], single.CodePoint);
    }
    for (const TPair& pair : Pairs) {
        SetCodePoints(table[pair.Code], pair.First, pair.Second);
    }
    for (const TLiteral& literal : Literals) {
        TCharEntry& entry = table[literal.Code];
        for (std::size_t i = 0; i < literal.Text.size(); ++i) {
            entry.Bytes[i] = literal.Text[i];
        }
        entry.Length = static_cast<std::uint8_t>(literal.Text.size());
    }
    for (int digit = 0; digit <= 9; ++digit) {
        SetCodePoints(table['0' + digit], DigitZero(digits) + digit);
    }
    if (farsiYeh) {
        for (int code : YehCodes) {
            SetCodePoints(table[code], FarsiYeh);
        }
    }
    return table;
}

} // namespace detail

// Where the table of a YEH form and a choice of digits stands among the tables.
constexpr std::size_t CharTableIndex(bool farsiYeh, TDigits digits) {
    return static_cast<std::size_t>(digits) * 2 + (farsiYeh ? 1 : 0);
}
inline constexpr std::size_t CharTableCount = 6;

// The character map as text, for the Arabic and the Farsi YEH and each choice of digits (the
// map's own are the Arabic-Indic ones). Quotation marks and angle brackets are themselves here;
// a writer that needs them otherwise derives its own tables.
inline constexpr std::array<TCharTable, CharTableCount> TextCharTables = [] {
    std::array<TCharTable, CharTableCount> tables{};
    for (TDigits digits : {TDigits::Arabic, TDigits::Persian, TDigits::Ascii}) {
        for (bool farsiYeh : {false, true}) {
            tables[CharTableIndex(farsiYeh, digits)] = detail::BuildTable(farsiYeh, digits);
        }
    }
    return tables;
}();

inline constexpr const TCharTable& TextChars(bool farsiYeh, TDigits digits = TDigits::Arabic) {
    return TextCharTables[CharTableIndex(farsiYeh, digits)];
}

} // namespace parsetta::core
