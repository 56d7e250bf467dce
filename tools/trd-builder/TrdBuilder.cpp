/*
 * Turns the builder's calls into TRD bytes: text is looked up in a character table, the other
 * steps write fixed code bytes around their arguments, and all of it ends in one growing string.
 * Bytes land in call order and that order is not checked, so the caller has to write markers, font
 * records and the header end before paragraphs, and the end byte last. The steps that check their
 * input throw before they add anything, or take back what they added. Besides the string, the only
 * state is the next font number, and taking the bytes resets both.
 */
#include "TrdBuilder.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "Utf8.h"

namespace {

// One code of a Farsi run for each character it can give, written from the character tables
// of the format: letters take their code in the first letter block, other characters the
// single code that gives them.
constexpr std::pair<char32_t, std::uint8_t> FarsiCodes[] = {
    // Punctuation, symbols and the characters of the three HTML character references.
    {U' ', 32},
    {U'\u25CF', 33},
    {U'"', 34},
    {U'#', 35},
    {U'$', 36},
    {U'\u066A', 37},
    {U'/', 38},
    {U'-', 45},
    {U')', 40},
    {U'(', 41},
    {U'\u066D', 42},
    {U'+', 43},
    {U'\u060C', 44},
    {U',', 46},
    {U'.', 47},
    {U':', 58},
    {U'\u061B', 59},
    {U'>', 60},
    {U'=', 61},
    {U'<', 62},
    {U'\u061F', 63},
    {U'\u00BB', 64},
    {U'\u00AB', 65},
    {U']', 66},
    {U'[', 67},
    {U'\\', 68},
    {U'!', 69},
    {U'\uFDF2', 70},
    {U'\u200C', 88},
    // Arabic-Indic digits, in case a test spells them out instead of using `Digits`.
    {U'\u0660', 48},
    {U'\u0661', 49},
    {U'\u0662', 50},
    {U'\u0663', 51},
    {U'\u0664', 52},
    {U'\u0665', 53},
    {U'\u0666', 54},
    {U'\u0667', 55},
    {U'\u0668', 56},
    {U'\u0669', 57},
    // Diacritics.
    {U'\u064E', 71},
    {U'\u064F', 72},
    {U'\u0650', 73},
    {U'\u064B', 74},
    {U'\u064C', 75},
    {U'\u064D', 76},
    {U'\u0652', 77},
    {U'\u0651', 78},
    {U'\u0653', 80},
    {U'\u0670', 81},
    // Letters.
    {U'\u0621', 89},
    {U'\u0627', 90},
    {U'\u0628', 91},
    {U'\u062A', 92},
    {U'\u062B', 93},
    {U'\u067E', 94},
    {U'\u062C', 95},
    {U'\u0640', 96},
    {U'\u062D', 97},
    {U'\u062E', 98},
    {U'\u0686', 99},
    {U'\u062F', 100},
    {U'\u0630', 101},
    {U'\u0631', 102},
    {U'\u0632', 103},
    {U'\u0698', 104},
    {U'\u0633', 105},
    {U'\u0634', 106},
    {U'\u0635', 107},
    {U'\u0636', 108},
    {U'\u0637', 109},
    {U'\u0638', 110},
    {U'\u0639', 111},
    {U'\u063A', 112},
    {U'\u0641', 113},
    {U'\u0642', 114},
    {U'\uFB6A', 115},
    {U'\u06A9', 116},
    {U'\u06AF', 117},
    {U'\u0644', 118},
    {U'\u0645', 119},
    {U'\u0646', 120},
    {U'\u0647', 121},
    {U'\u0648', 122},
    {U'\u064A', 123},
    {U'\u06CC', 123},
    {U'\u0629', 124},
    {U'\u0649', 125},
    {U'\u0623', 126},
    {U'\u0625', 127},
    {U'\u0624', 128},
    {U'\u0626', 129},
    {U'\u0622', 242},
};

// Every character above lies below U+10000: a flat table makes each lookup one index.
const std::array<std::uint8_t, 0x10000>& FarsiCodeTable() {
    // Built once, on the first call, and shared by later ones; the static keeps the 64 KiB array
    // off the stack of each lookup.
    static const auto table = [] {
        std::array<std::uint8_t, 0x10000> codes{}; // 0: no code (code 0 gives nothing)
        // The pairs run from character to code, so two characters may share a code (U+064A and
        // U+06CC both store 123), but a character listed twice would keep just its last code.
        for (const auto& [character, code] : FarsiCodes) {
            codes[character] = code;
        }
        return codes;
    }();
    return table;
}

constexpr std::uint8_t Esc = 0x1B;
constexpr std::string_view Filler = "\x01\x02\x03";

} // namespace

// The range check has to come before the lookup, since the table ends at U+FFFF. An empty slot
// holds 0, which becomes -1 here, so 0 can never be given as a real code.
int TrdBuilder::FarsiCode(char32_t character) {
    if (character >= 0x10000) {
        return -1;
    }
    const std::uint8_t code = FarsiCodeTable()[character];
    return code == 0 ? -1 : code;
}

// Writes 18 bytes: three of filler, then three times the two marker bytes with three of filler.
TrdBuilder& TrdBuilder::Markers() {
    Raw(Filler);
    for (int i = 0; i < 3; ++i) {
        Raw({Esc, 'C'}).Raw(Filler);
    }
    return *this;
}

// The pair is given as a list of byte values because a string literal that starts with 00 would
// convert to an empty view.
TrdBuilder& TrdBuilder::HeaderEnd() {
    return Raw(Filler).Raw({0x00, 0x06});
}

TrdBuilder& TrdBuilder::Header() {
    return Markers().HeaderEnd();
}

TrdBuilder& TrdBuilder::Font(int size, TrdStyle style) {
    // The style pairs of the format: first byte 4 or 7, second byte 8 to 12.
    switch (style) {
    case TrdStyle::Plain:
        return Font(size, 4, 8);
    case TrdStyle::Underline:
        return Font(size, 4, 10);
    case TrdStyle::Bold:
        return Font(size, 7, 8);
    case TrdStyle::Italic:
        return Font(size, 4, 9);
    case TrdStyle::StrikeThrough:
        return Font(size, 4, 12);
    }
    // The switch has no default and returns for each named style, so only a value cast from
    // outside the enumeration gets here.
    throw std::invalid_argument("unknown font style");
}

TrdBuilder& TrdBuilder::Font(int size, std::uint8_t firstStyleByte, std::uint8_t secondStyleByte) {
    if (size < 0 || size > 0xFFFF) {
        throw std::invalid_argument("font size needs two bytes");
    }
    // Counted only after the size has passed its check, so a refused font does not shift the
    // numbers of later ones. Records written through `Raw` are not counted.
    ++NextFont;
    // Low byte first: size 700 is 0x02BC and is stored as BC 02.
    return Raw({Esc, 'Y', static_cast<std::uint8_t>(size & 0xFF),
                static_cast<std::uint8_t>(size >> 8), firstStyleByte, secondStyleByte});
}

// Codes are appended while the text is still being decoded, so a bad character may turn up after
// some are already stored. The catch block covers both malformed UTF-8 and a character without a
// code.
TrdBuilder& TrdBuilder::Farsi(std::string_view utf8) {
    const std::size_t sizeBefore = Document.size();
    try {
        for (std::size_t i = 0; i < utf8.size();) {
            const char32_t character = Utf8DecodeNext(utf8, i);
            const int code = FarsiCode(character);
            if (code < 0) {
                throw std::invalid_argument("no Farsi code gives this character: " +
                                            Utf8Encode(character));
            }
            Byte(static_cast<std::uint8_t>(code));
        }
    } catch (...) {
        Document.resize(sizeBefore); // a refused text leaves nothing behind
        throw;
    }
    return *this;
}

// ASCII digits have no entry in the Farsi table, so `Farsi` refuses them and they must come
// through here. The whole text is checked before the first byte is added.
TrdBuilder& TrdBuilder::Digits(std::string_view asciiDigits) {
    for (const char digit : asciiDigits) {
        if (digit < '0' || digit > '9') {
            throw std::invalid_argument("Digits takes ASCII digits only");
        }
    }
    // The digit codes are the ASCII digits themselves.
    return Raw(asciiDigits);
}

TrdBuilder& TrdBuilder::Plain(std::string_view bytes) {
    for (const char byte : bytes) {
        // Where char is signed, the byte FF would compare as -1 and slip past the test, hence the
        // unsigned value.
        const auto value = static_cast<std::uint8_t>(byte);
        if (value == 0x0F || value == 0x1F || value == 0xFF) {
            throw std::invalid_argument("a plain run cannot hold the code bytes 0F, 1F, FF");
        }
    }
    // The length 2 is needed: without it the view would stop at the leading 00 and be empty, and
    // an empty text is found in every run, so all of them would be refused.
    if (bytes.find(std::string_view("\x00\x06", 2)) != std::string_view::npos) {
        throw std::invalid_argument("a plain run cannot hold the pair 00 06");
    }
    return Raw(bytes);
}

TrdBuilder& TrdBuilder::FontCode(std::uint8_t fontNumber) {
    return Raw({0xFF, fontNumber});
}

TrdBuilder& TrdBuilder::Mode(std::uint8_t modeByte) {
    return Raw({0x0F, modeByte});
}

TrdBuilder& TrdBuilder::FarsiOn() {
    return Mode(1);
}

TrdBuilder& TrdBuilder::FarsiOff() {
    return Mode(0);
}

TrdBuilder& TrdBuilder::EndParagraph(std::string_view threeBytes) {
    if (threeBytes.size() != 3) {
        throw std::invalid_argument("a paragraph terminator has three bytes before 00 06");
    }
    return Raw(threeBytes).Raw({0x00, 0x06});
}

TrdBuilder& TrdBuilder::End() {
    return Byte(0x1F);
}

TrdBuilder& TrdBuilder::Raw(std::string_view bytes) {
    Document.append(bytes);
    return *this;
}

TrdBuilder& TrdBuilder::Raw(std::initializer_list<std::uint8_t> bytes) {
    for (const std::uint8_t value : bytes) {
        Byte(value);
    }
    return *this;
}

std::string TrdBuilder::TakeBytes() {
    NextFont = FirstFontNumber;
    // The exchange leaves a string that is surely empty, where a plain move promises no particular
    // content, so the builder can start a second document.
    return std::exchange(Document, std::string());
}

TrdBuilder& TrdBuilder::Byte(std::uint8_t value) {
    Document += static_cast<char>(value);
    return *this;
}
