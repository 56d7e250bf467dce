#include "Scanning.h"

#include <cstring>

namespace parsetta::core {
namespace {
constexpr std::uint8_t MarkerC[] = {0x1B, 0x43};
constexpr std::uint8_t EndBytePattern[] = {EndByte};
constexpr std::uint8_t Space = 0x20;
constexpr std::uint8_t FontCode = 0xFF;

// The patterns are a byte or two long: a call to memcmp would cost more than the comparison.
bool Matches(const std::uint8_t* at, const std::uint8_t* pattern, std::int32_t length) {
    std::int32_t i = 1; // the first byte matched already
    while (i < length && at[i] == pattern[i]) {
        ++i;
    }
    return i == length;
}
} // namespace

TDocumentBytes DocumentOf(std::string_view bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()),
            static_cast<std::int32_t>(bytes.size())};
}

std::int32_t FindBytes(TDocumentBytes doc, const std::uint8_t* pattern, std::int32_t length,
                       std::int32_t start, std::int32_t end) {
    const std::int32_t limit = end < 0 || end > doc.Size ? doc.Size : end;
    std::int32_t i = start < 0 ? 0 : start;
    while (i < limit) {
        const void* hit =
            std::memchr(doc.Data + i, pattern[0], static_cast<std::size_t>(limit - i));
        if (hit == nullptr) {
            return -1;
        }
        i = static_cast<std::int32_t>(static_cast<const std::uint8_t*>(hit) - doc.Data);
        if (length <= doc.Size - i && Matches(doc.Data + i, pattern, length)) {
            return i;
        }
        ++i;
    }
    return -1;
}

// Three ESC 'C' markers, then the header end pair. A missing marker is not an error: the chain
// goes on from its -1, so only a missing pair rejects the document.
std::int32_t FindBodyStart(TDocumentBytes doc) {
    const std::int32_t m1 = FindBytes(doc, MarkerC, 2, 0);
    const std::int32_t m2 = FindBytes(doc, MarkerC, 2, m1 + 3);
    const std::int32_t m3 = FindBytes(doc, MarkerC, 2, m2 + 3);
    const std::int32_t p = FindBytes(doc, EndPair, 2, m3 + 3);
    return p < 0 ? -1 : p + 2;
}

std::int32_t TParagraphEnds::FindFrom(TMemo& memo, TDocumentBytes doc, const std::uint8_t* pattern,
                                      std::int32_t length, std::int32_t start) {
    const bool answered =
        memo.From >= 0 && start >= memo.From && (memo.Result < 0 || start <= memo.Result);
    if (!answered) {
        memo.From = start < 0 ? 0 : start;
        memo.Result = FindBytes(doc, pattern, length, memo.From);
    }
    return memo.Result;
}

std::int32_t TParagraphEnds::Find(TDocumentBytes doc, std::int32_t start, bool* atEndByte) {
    const std::int32_t pair = FindFrom(PairMemo, doc, EndPair, 2, start);
    if (atEndByte != nullptr) {
        *atEndByte = pair < 0;
    }
    if (pair >= 0) {
        return pair - TerminatorLead;
    }
    return FindFrom(EndByteMemo, doc, EndBytePattern, 1, start);
}

namespace {
// The codes a paragraph opens with, after its spaces: `ModeCodeFirst` and `FontCodeFirst`, and
// how many bytes they take.
struct TOpening {
    std::uint16_t Flags = 0;
    std::int32_t CodeLength = 0;
};
TOpening OpeningCodes(TDocumentBytes doc, std::int32_t start) {
    std::int32_t k = start;
    while (doc.ByteAt(k) == Space) {
        ++k;
    }
    const int c = doc.ByteAt(k);

    TOpening opening;
    if (c == ModeCode) {
        opening.Flags |= ModeCodeFirst;
        opening.CodeLength = 2;
        if (doc.ByteAt(k + 2) == FontCode) {
            opening.Flags |= FontCodeFirst;
            opening.CodeLength = 4;
        }
    } else if (c == FontCode) {
        opening.Flags |= FontCodeFirst;
        opening.CodeLength = 2;
    }
    return opening;
}
} // namespace

std::uint16_t ClassifyLine(TDocumentBytes doc, std::int32_t start, TParagraphEnds& ends) {
    const std::int32_t end = ends.Find(doc, start);
    const std::int64_t dist = std::int64_t{end} - start;
    const TOpening opening = OpeningCodes(doc, start);
    std::uint16_t flags = opening.Flags;
    if (opening.CodeLength < dist) {
        flags |= MoreThanCodes;
    }
    return flags;
}

bool OpensWithFontCode(TDocumentBytes doc, std::int32_t start) {
    return (OpeningCodes(doc, start).Flags & FontCodeFirst) != 0;
}

} // namespace parsetta::core
