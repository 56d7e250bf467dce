/*
 * Repeats one short unit of font switches between a header and an end until the size is reached.
 */
#include "LimitDocuments.h"

#include "TrdBuilder.h"

std::string DocumentPastTheDocxLimit() {
    constexpr int Bold = TrdBuilder::FirstFontNumber;
    TrdBuilder head;
    head.Markers().Font(700, TrdStyle::Bold).Font(1400, TrdStyle::Italic).HeaderEnd().FarsiOff();
    std::string document = head.TakeBytes();
    // Six bytes, FF 03 22 FF 04 22: three for each character, so about 52 million characters in
    // 150 MiB.
    const std::string unit =
        TrdBuilder().FontCode(Bold).Plain("\"").FontCode(Bold + 1).Plain("\"").TakeBytes();
    const std::size_t size = std::size_t{150} << 20;
    // The loop passes `size` by less than one unit, so appending never reallocates.
    document.reserve(size + unit.size() + 16);
    while (document.size() < size) {
        document += unit;
    }
    return document + TrdBuilder().EndParagraph().End().TakeBytes();
}
