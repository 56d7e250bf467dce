// The look a browser gives the text of the HTML page at each place, for the editable documents:
// they show the styles where the page shows them, also where the page's tags do not nest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FontTable.h"

namespace parsetta::core {

// What a run of text looks like.
struct TLook {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    // The HTML font size, 1 to 7, or 0 for the default size.
    std::uint8_t Size = 0;

    friend bool operator==(const TLook&, const TLook&) = default;
};

// Every look has a number below this: a small table can say which looks a document uses.
inline constexpr int LookCount = 16 * 8;
int LookNumber(TLook look);
TLook LookOfNumber(int number);
// The name of a look's character style in either editable document: "L" and its number.
std::string LookStyleName(int number);
// The longest of those names, "L127".
inline constexpr std::size_t MaxLookStyleNameSize = 4;
static_assert(LookCount <= 1000);

// The size of HTML font size `size` (1 to 7) in points, ten times over, as a browser's default
// style sheet has it with 12 pt as the medium size: 10, 13, 16, 18, 24, 32 and 48 pixels.
int SizeInTenthPoints(int size);

// The formatting elements of the page's paragraphs as an HTML parser keeps them: the open
// elements and the list of active formatting elements, with the parser's recovery for end tags
// that do not match (the adoption agency and the "Noah's Ark" limit of three equal elements).
class TTagLooks {
public:
    // The tags of a font's style as the HTML writer writes them.
    void Open(TStyle style);
    void Close(TStyle style);
    // A "<p>" of a paragraph without numbers: it closes the open elements of the last one.
    void NewParagraph() { Stack.clear(); }
    // The look of text written now.
    TLook Look();

private:
    enum class TTag : std::uint8_t { Font, B, I, U, S };
    struct TElement {
        TTag Tag;
        std::uint8_t Size;
        unsigned Id;
    };

    // The element a style of `kind` opens in the page; false for none.

    static bool TagOf(TStyleKind kind, TTag& tag);

    void OpenTag(TTag tag, std::uint8_t size = 0);
    void CloseTag(TTag tag);
    void Reconstruct();

    std::vector<TElement> Stack;
    std::vector<TElement> Active;
    unsigned NextId = 0;
};

} // namespace parsetta::core
