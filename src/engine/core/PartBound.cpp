#include "PartBound.h"

#include <algorithm>
#include <array>

#include "MapStretch.h"

namespace parsetta::core {
namespace {

using TByteCosts = std::array<std::uint64_t, 256>;

std::uint64_t CharacterCost(char c, const TPartCosts& costs) {
    return c == ' ' ? costs.Space : c == '\t' ? costs.Tab : EscapedSize(c);
}

// What a plain run's byte gives at most once cleaned: U+FFFD for a byte of an invalid sequence
// (a valid one gives its own bytes), a space for a line break, nothing for the other controls.
std::uint64_t PlainCost(std::uint8_t byte, const TPartCosts& costs) {
    if (byte >= 0x80) {
        return 3;
    }
    if (byte >= '\n' && byte <= '\r') {
        return costs.Space;
    }
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
        return 0;
    }
    return CharacterCost(static_cast<char>(byte), costs);
}

// Each byte's most as text of either run.
TByteCosts TextCosts(const TCharTable& farsiChars, const TPartCosts& costs) {
    TByteCosts text{};
    for (int byte = 0; byte < 256; ++byte) {
        std::uint64_t farsi = 0;
        for (const char c : farsiChars[byte].View()) {
            farsi += CharacterCost(c, costs);
        }
        text[byte] = std::max(farsi, PlainCost(static_cast<std::uint8_t>(byte), costs));
    }
    text[FontCode] += costs.LookBreak;
    text[ModeCode] += costs.RunBreak;
    return text;
}

// Each byte's count in `doc`, in four tables so that repeated bytes do not wait on each other.
std::array<std::uint64_t, 256> ByteCounts(TDocumentBytes doc) {
    std::array<std::array<std::uint32_t, 256>, 4> counts{};
    const std::int32_t whole = doc.Size - doc.Size % 4;
    for (std::int32_t i = 0; i < whole; i += 4) {
        ++counts[0][doc.Data[i]];
        ++counts[1][doc.Data[i + 1]];
        ++counts[2][doc.Data[i + 2]];
        ++counts[3][doc.Data[i + 3]];
    }
    for (std::int32_t i = whole; i < doc.Size; ++i) {
        ++counts[0][doc.Data[i]];
    }
    std::array<std::uint64_t, 256> total{};
    for (int byte = 0; byte < 256; ++byte) {
        total[byte] =
            std::uint64_t{counts[0][byte]} + counts[1][byte] + counts[2][byte] + counts[3][byte];
    }
    return total;
}

} // namespace

std::uint64_t MainPartBound(TDocumentBytes doc, const TCharTable& farsiChars,
                            const TPartCosts& costs) {
    const TByteCosts text = TextCosts(farsiChars, costs);
    const std::uint64_t paragraph = costs.Paragraph + costs.ParagraphText;
    // A paragraph ends at an end pair (charged half to each of its bytes) or an end byte, or at
    // the document's end.
    TByteCosts most = text;
    most[EndPair[0]] += (paragraph + 1) / 2;
    most[EndPair[1]] += (paragraph + 1) / 2;
    most[EndByte] += paragraph;
    const std::uint64_t bySize =
        costs.Fixed + paragraph +
        static_cast<std::uint64_t>(doc.Size) * *std::max_element(most.begin(), most.end());
    return bySize <= MaxPartSize ? bySize : CountedPartBound(doc, farsiChars, costs);
}

std::uint64_t CountedPartBound(TDocumentBytes doc, const TCharTable& farsiChars,
                               const TPartCosts& costs) {
    const TByteCosts text = TextCosts(farsiChars, costs);
    const std::array<std::uint64_t, 256> count = ByteCounts(doc);
    std::uint64_t bound = costs.Fixed;
    for (int byte = 0; byte < 256; ++byte) {
        bound += count[byte] * text[byte];
    }
    const std::uint64_t paragraphs =
        std::min(count[EndPair[0]], count[EndPair[1]]) + count[EndByte] + 1;
    // Only a paragraph with text has a number and runs, and each such holds a text byte: not a
    // code, not an end byte.
    const std::uint64_t textBytes =
        static_cast<std::uint64_t>(doc.Size) - count[EndByte] - count[FontCode] - count[ModeCode];
    return bound + paragraphs * costs.Paragraph +
           std::min(paragraphs, textBytes) * costs.ParagraphText;
}

} // namespace parsetta::core
