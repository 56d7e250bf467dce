// Finding the landmarks of a document: header end, paragraph ends, leading codes.
#include <cstring>

#include "Converter.h"

namespace {
constexpr std::uint8_t MarkerC[] = {0x1B, 0x43};
constexpr std::uint8_t EndPair[] = {0x00, 0x06};
constexpr std::uint8_t EndByte[] = {0x1F};
constexpr std::uint8_t Space = 0x20;
constexpr std::uint8_t ModeCode = 0x0F;
constexpr std::uint8_t FontCode = 0xFF;
// The terminator's three bytes in front of the end pair are not paragraph text.
constexpr std::int32_t TerminatorLead = 3;
} // namespace

// Reads only inside the document: a pattern that would run past its end does not match, and
// neither does a `start` at or past `end`. Returns the lowest match at or after `start` whose
// first byte lies before `end` (the document's end when negative), or -1.
std::int32_t TConverter::FindBytes(const std::uint8_t* pattern, std::int32_t length,
                                   std::int32_t start, std::int32_t end) const {
    const std::int32_t limit = end < 0 || end > DataSize ? DataSize : end;
    if (start < 0) {
        start = 0;
    }
    std::int32_t i = start;
    while (i < limit) {
        const void* hit = std::memchr(Data + i, pattern[0], static_cast<std::size_t>(limit - i));
        if (hit == nullptr) {
            return -1;
        }
        i = static_cast<std::int32_t>(static_cast<const std::uint8_t*>(hit) - Data);
        if (length <= DataSize - i && std::memcmp(Data + i, pattern, length) == 0) {
            return i;
        }
        ++i;
    }
    return -1;
}

// Three ESC 'C' markers, then the header end pair. A missing marker is not an error: the chain
// goes on from its -1, so only a missing pair rejects the document.
std::int32_t TConverter::FindBodyStart() const {
    const std::int32_t m1 = FindBytes(MarkerC, 2, 0);
    const std::int32_t m2 = FindBytes(MarkerC, 2, m1 + 3);
    const std::int32_t m3 = FindBytes(MarkerC, 2, m2 + 3);
    const std::int32_t p = FindBytes(EndPair, 2, m3 + 3);
    return p < 0 ? -1 : p + 2;
}

// The decoder asks for the paragraph ends in increasing order, and ClassifyLine asks again for
// the one just found: remembering the last answer keeps a whole document linear even when
// the sought pattern is far away or missing.
std::int32_t TConverter::FindMemoised(TSearchMemo& memo, const std::uint8_t* pattern,
                                      std::int32_t length, std::int32_t start) const {
    const bool answered =
        memo.From >= 0 && start >= memo.From && (memo.Result < 0 || start <= memo.Result);
    if (!answered) {
        memo.From = start < 0 ? 0 : start;
        memo.Result = FindBytes(pattern, length, memo.From);
    }
    return memo.Result;
}

// Returns the position right after the paragraph's last text byte: 3 bytes before the next end
// pair, or else the next end byte itself; -1 when neither follows. The result may lie before
// `start` when the pair begins within its first bytes.
std::int32_t TConverter::FindParagraphEnd(std::int32_t start) const {
    const std::int32_t pair = FindMemoised(PairMemo, EndPair, 2, start);
    if (pair >= 0) {
        return pair - TerminatorLead;
    }
    return FindMemoised(EndByteMemo, EndByte, 1, start);
}

std::uint16_t TConverter::ClassifyLine(std::int32_t start) const {
    if (start < 0) {
        start = Pos;
    }
    const std::int32_t end = FindParagraphEnd(start);
    const std::int64_t dist = std::int64_t{end} - start;

    std::int32_t k = start;
    while (ByteAt(k) == Space) {
        ++k;
    }
    const int c = ByteAt(k);

    std::uint16_t flags = 0;
    std::int32_t codeLength = 0;
    if (c == ModeCode) {
        flags |= ModeCodeFirst;
        codeLength = 2;
        if (ByteAt(k + 2) == FontCode) {
            flags |= FontCodeFirst;
            codeLength = 4;
        }
    } else if (c == FontCode) {
        flags |= FontCodeFirst;
        codeLength = 2;
    }
    if (codeLength < dist) {
        flags |= MoreThanCodes;
    }
    return flags;
}
