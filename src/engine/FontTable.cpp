// Font definition records turned into the HTML tags of each font number.
#include <cstring>
#include <string>

#include "Converter.h"

namespace {
constexpr std::uint8_t RecordMarker[] = {0x1B, 0x59};
// Records are numbered from this entry on; the entries before it never hold tags.
constexpr int FirstRecordEntry = 3;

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

struct TStyle {
    std::uint8_t First;
    std::uint8_t Second;
    const char* Open;
    const char* Close;
    // The closing text that goes with a size tag.
    const char* CloseSized;
};

// The only style pairs a record may name; any other pair gives no tags at all.
constexpr TStyle Styles[] = {
    {4, 8, "", "", "</font>"},              // plain
    {4, 10, "<u>", "</u>", "</u></font>"},  // underline
    {7, 8, "<b>", "</b>", "</b></font>"},   // bold
    {4, 9, "<i>", "</i>", "</i></font>"},   // italic
    {4, 12, "<s>", "</s>", "</s></font> "}, // strike-through, with its trailing space
};

void StoreText(char (&field)[25], const std::string& text) {
    std::memcpy(field, text.c_str(), text.size() + 1);
}
} // namespace

void TConverter::ReadFontTable() {
    int entry = FirstRecordEntry - 1;
    std::int32_t searchStart = 0;
    for (;;) {
        const std::int32_t h = FindBytes(RecordMarker, 2, searchStart);
        if (h < 0) {
            return;
        }
        ++entry;
        // The next record may begin inside this one.
        searchStart = h + 2;
        if (entry >= FontTagCount) {
            return; // the table has no room for more records
        }

        // Record bytes past the document's end count as 0.
        auto recordByte = [&](int offset) {
            return ByteAt(h + offset) < 0 ? 0 : ByteAt(h + offset);
        };
        const int sizeValue = recordByte(2) + 256 * (recordByte(3) & 0x0F);
        const int step = IgnoreFontSize ? 0 : SizeStep(sizeValue);

        std::string open;
        std::string close;
        for (const TStyle& style : Styles) {
            if (style.First == recordByte(4) && style.Second == recordByte(5)) {
                if (step == 0) {
                    open = style.Open;
                    close = style.Close;
                } else {
                    open = "<font size=+" + std::to_string(step) + ">" + style.Open;
                    close = style.CloseSized;
                }
            }
        }
        StoreText(FontTags[entry].Open, open);
        StoreText(FontTags[entry].Close, close);
    }
}
