// Fuzzes the scanners and the paragraph decoder on their own, from arbitrary positions.
//
// The positions, a search pattern and the decoder's start come from the input's header, the
// document is the rest. Each scanner is compared with a plain search written here, the
// paragraph ends are asked for out of order (the scanners remember earlier answers), and the
// decoder must move forward on every paragraph until it reports the end.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzInputs.h"
#include <parsetta/Converter.h>

namespace {

constexpr std::uint8_t EndPair[] = {0x00, 0x06};
constexpr std::uint8_t EndByte[] = {0x1F};
constexpr int TerminatorLead = 3;
// Positions range a little past the document's end on both sides.
constexpr std::int32_t Margin = 8;

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The first position at or after `start` and before `end` (the size when negative) where
// `pattern` lies wholly inside `bytes`, or -1.
std::int32_t PlainSearch(const std::string& bytes, const std::vector<std::uint8_t>& pattern,
                         std::int32_t start, std::int32_t end) {
    const auto size = static_cast<std::int32_t>(bytes.size());
    const std::int32_t limit = end < 0 ? size : std::min(end, size);
    for (std::int32_t i = std::max(start, 0); i < limit; ++i) {
        if (static_cast<std::size_t>(i) + pattern.size() <= bytes.size() &&
            std::equal(pattern.begin(), pattern.end(), bytes.begin() + i,
                       [](std::uint8_t p, char b) { return p == static_cast<std::uint8_t>(b); })) {
            return i;
        }
    }
    return -1;
}

// Where a paragraph starting at `start` ends, from searches that remember nothing.
std::int32_t PlainParagraphEnd(const TConverter& converter, std::int32_t start) {
    const std::int32_t pair = converter.FindBytes(EndPair, 2, start);
    return pair >= 0 ? pair - TerminatorLead : converter.FindBytes(EndByte, 1, start);
}

void CheckScanners(TConverter& converter, const std::string& document,
                   const std::vector<std::int32_t>& probes,
                   const std::vector<std::uint8_t>& pattern) {
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const std::int32_t start = std::max(probes[i], 0);
        const std::int32_t end = probes[(i + 1) % probes.size()];
        Require(converter.FindBytes(pattern.data(), static_cast<std::int32_t>(pattern.size()),
                                    start, end) == PlainSearch(document, pattern, start, end),
                "FindBytes finds what a plain search finds");
        Require(converter.FindParagraphEnd(start) == PlainParagraphEnd(converter, start),
                "FindParagraphEnd agrees with searches that remember nothing");
        Require(
            converter.ClassifyLine(start) <=
                (TConverter::ModeCodeFirst | TConverter::FontCodeFirst | TConverter::MoreThanCodes),
            "ClassifyLine gives only its three flags");
    }
}

void CheckDecoder(TConverter& converter, std::int32_t start) {
    converter.ReadFontTable();
    converter.Pos = start;
    std::string text;
    // Each paragraph moves at least one byte on, so the loop ends within the document.
    for (std::int32_t turns = 0;; ++turns) {
        Require(turns <= converter.DataSize + Margin, "the decoder comes to an end");
        const std::int32_t before = converter.Pos;
        if (!converter.ReadParagraph(text)) {
            Require(text.empty(), "the end of the document carries no text");
            Require(converter.Pos >= before, "the end of the document does not move back");
            return;
        }
        Require(converter.Pos > before, "each paragraph moves the position forward");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TScannerInput input = TScannerInput::Split({reinterpret_cast<const char*>(data), size});
    const std::string document(input.Document);
    std::vector<std::uint8_t> pattern(input.Pattern.begin(), input.Pattern.end());
    if (pattern.empty()) {
        pattern.push_back(EndByte[0]);
    }

    TConverter converter;
    const bool hasBody = converter.LoadDocument(document).empty();
    Require(converter.DataSize == static_cast<std::int32_t>(document.size()),
            "the whole document is loaded");

    // Positions from a little before the start to a little past the end.
    const std::int32_t span = converter.DataSize + 2 * Margin;
    std::vector<std::int32_t> probes;
    for (const std::uint16_t probe : input.Probes) {
        probes.push_back(probe % span - Margin);
    }
    CheckScanners(converter, document, probes, pattern);

    const std::int32_t decoderStart = input.DecoderFromBody && hasBody
                                          ? converter.BodyStart
                                          : input.DecoderStart % (converter.DataSize + Margin);
    CheckDecoder(converter, decoderStart);
    return 0;
}
