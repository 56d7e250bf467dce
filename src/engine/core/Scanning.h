// Finding the landmarks of a document: header end, paragraph ends, leading codes.
#pragma once

#include <cstdint>
#include <string_view>

namespace parsetta::core {

// A document's bytes; positions are 0-based indices, -1 means not found.
struct TDocumentBytes {
    const std::uint8_t* Data = nullptr;
    std::int32_t Size = 0;

    // The byte at `i`, or -1 when `i` lies outside the document.
    int ByteAt(std::int32_t i) const { return i >= 0 && i < Size ? Data[i] : -1; }
};

// The bytes that end paragraphs: the end pair after a paragraph's terminator, and the end byte.
inline constexpr std::uint8_t EndPair[] = {0x00, 0x06};
inline constexpr std::uint8_t EndByte = 0x1F;
// The code that switches between Farsi and plain runs (its argument byte follows).
inline constexpr std::uint8_t ModeCode = 0x0F;
// A paragraph's text ends this many bytes (its terminator) before the end pair.
inline constexpr std::int32_t TerminatorLead = 3;

// Whether a paragraph's text ends at `at`: the end pair follows its terminator there, inside the
// document, which ends at `docEnd`.
inline bool EndsParagraphAt(const std::uint8_t* at, const std::uint8_t* docEnd) {
    return docEnd - at >= TerminatorLead + 2 && at[TerminatorLead] == EndPair[0] &&
           at[TerminatorLead + 1] == EndPair[1];
}

// Holds `bytes`, which must be shorter than 2^31 - 2 bytes.
TDocumentBytes DocumentOf(std::string_view bytes);

// Flags of `ClassifyLine`.
inline constexpr std::uint16_t ModeCodeFirst = 1;
inline constexpr std::uint16_t FontCodeFirst = 2;
inline constexpr std::uint16_t MoreThanCodes = 4;

// The lowest position at or after `start` where `pattern` (`length` bytes) matches and whose
// first byte lies before `end` (the document's end when negative), or -1. Reads only inside
// the document: a match that would run past its end does not count.
std::int32_t FindBytes(TDocumentBytes doc, const std::uint8_t* pattern, std::int32_t length,
                       std::int32_t start, std::int32_t end = -1);

// The position where the body begins (after the header end pair), or -1.
std::int32_t FindBodyStart(TDocumentBytes doc);

// Paragraph ends, asked for in increasing order by the decoder and again by `ClassifyLine`:
// remembering the last answers keeps a whole document linear even when the sought bytes are
// far away or missing. One per document.
class TParagraphEnds {
public:
    // The position right after the paragraph's last text byte: 3 bytes before the next end
    // pair, or else the next end byte itself; -1 when neither follows. The result may lie
    // before `start` when the pair begins within its first bytes. `atEndByte`, when given, tells
    // whether the paragraph ends at an end byte.
    std::int32_t Find(TDocumentBytes doc, std::int32_t start, bool* atEndByte = nullptr);

private:
    // The first match at or after `From` is `Result` (-1 for none).
    struct TMemo {
        std::int32_t From = -1;
        std::int32_t Result = -1;
    };
    static std::int32_t FindFrom(TMemo& memo, TDocumentBytes doc, const std::uint8_t* pattern,
                                 std::int32_t length, std::int32_t start);

    TMemo PairMemo;
    TMemo EndByteMemo;
};

// How the paragraph at `start` opens: the flags above.
std::uint16_t ClassifyLine(TDocumentBytes doc, std::int32_t start, TParagraphEnds& ends);
// Whether the paragraph at `start` opens by choosing a font (`FontCodeFirst`), which needs no
// search for its end.
bool OpensWithFontCode(TDocumentBytes doc, std::int32_t start);

} // namespace parsetta::core
