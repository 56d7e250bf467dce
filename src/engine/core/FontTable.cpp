#include "FontTable.h"

namespace parsetta::core {
namespace {
constexpr std::uint8_t RecordMarker[] = {0x1B, 0x59};

// The font size tag's step for a record's size value; 0 writes no size tags.
int SizeStep(int sizeValue) {
    struct TThreshold {
        int Above;
        int Step;
    };
    static constexpr TThreshold thresholds[] = {{2500, 7}, {1000, 6}, {800, 5},
                                                {600, 4},  {450, 3},  {300, 2}};
    for (const TThreshold& threshold : thresholds) {
        if (sizeValue > threshold.Above) {
            return threshold.Step;
        }
    }
    return 0;
}

// The only style pairs a record may name; any other pair shows nothing at all.
TStyleKind KindOf(int first, int second) {
    struct TPair {
        int First;
        int Second;
        TStyleKind Kind;
    };
    static constexpr TPair pairs[] = {{4, 8, TStyleKind::Plain},
                                      {4, 10, TStyleKind::Underline},
                                      {7, 8, TStyleKind::Bold},
                                      {4, 9, TStyleKind::Italic},
                                      {4, 12, TStyleKind::Strike}};
    for (const TPair& pair : pairs) {
        if (pair.First == first && pair.Second == second) {
            return pair.Kind;
        }
    }
    return TStyleKind::None;
}
} // namespace

int ReadFontTable(TDocumentBytes doc, bool fontSizes, TFontStyles& styles) {
    int entry = FirstRecordEntry - 1;
    std::int32_t searchStart = 0;
    for (;;) {
        const std::int32_t h = FindBytes(doc, RecordMarker, 2, searchStart);
        if (h < 0 || entry + 1 >= FontCount) {
            return entry + 1 - FirstRecordEntry;
        }
        ++entry;
        // The next record may begin inside this one.
        searchStart = h + 2;

        // Record bytes past the document's end count as 0.
        auto recordByte = [&](int offset) {
            return doc.ByteAt(h + offset) < 0 ? 0 : doc.ByteAt(h + offset);
        };
        TStyle style{KindOf(recordByte(4), recordByte(5)), 0};
        if (fontSizes && style.Kind != TStyleKind::None) {
            style.SizeStep =
                static_cast<std::uint8_t>(SizeStep(recordByte(2) + 256 * (recordByte(3) & 0x0F)));
        }
        if (style.Kind == TStyleKind::Plain && style.SizeStep == 0) {
            style.Kind = TStyleKind::None;
        }
        styles[entry] = style;
    }
}

} // namespace parsetta::core
