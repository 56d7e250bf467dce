// Font definition records read into styles: what each font number of the text switches to.
#pragma once

#include <array>
#include <cstdint>

#include "Scanning.h"

namespace parsetta::core {

enum class TStyleKind : std::uint8_t { None, Plain, Underline, Bold, Italic, Strike };

// A font's style. Two fonts whose styles are equal look the same in every output: a style
// that shows nothing (no recognised pair, or plain without a size) is always {None, 0}.
struct TStyle {
    TStyleKind Kind = TStyleKind::None;
    // The size step, 2 to 7, or 0 for no size.
    std::uint8_t SizeStep = 0;

    friend bool operator==(const TStyle&, const TStyle&) = default;
};

inline constexpr int FontCount = 64;
// Records are numbered from this entry on; the entries before it never hold a style.
inline constexpr int FirstRecordEntry = 3;
using TFontStyles = std::array<TStyle, FontCount>;

// Reads every font definition record of `doc` into `styles` (the n-th record into entry n + 2,
// the 62nd and later records dropped); sizes are kept only when `fontSizes` is set. Returns
// the number of entries written; entries outside them are left as they are.
int ReadFontTable(TDocumentBytes doc, bool fontSizes, TFontStyles& styles);

} // namespace parsetta::core
