// Decoding one paragraph of the document body into HTML text.
#include <algorithm>
#include <cstring>

#include "Converter.h"

namespace {
constexpr std::uint8_t EndByte = 0x1F;
constexpr std::uint8_t FontCode = 0xFF;
constexpr std::uint8_t ModeCode = 0x0F;
constexpr std::uint8_t FarsiModeByte = 1;
// Three terminator bytes and the end pair.
constexpr std::int32_t TerminatorLength = 5;

bool IsDigit(std::uint8_t b) {
    return b >= '0' && b <= '9';
}

// Writes into a text through a raw cursor, growing it by doubling: the map's entries are copied
// byte by byte here, and a string append per byte would be several times slower.
class TTextCursor {
public:
    explicit TTextCursor(std::string& text) : Text(text) {}

    // Room for `n` more bytes at the cursor.
    char* Reserve(std::size_t n) {
        if (Text.size() - Used < n) {
            Text.resize(std::max(Text.size() * 2, Used + n + 256));
        }
        return Text.data() + Used;
    }
    void Advance(std::size_t n) { Used += n; }
    void Append(std::string_view bytes) {
        std::memcpy(Reserve(bytes.size()), bytes.data(), bytes.size());
        Used += bytes.size();
    }
    // Cuts the text to what was written.
    void Finish() { Text.resize(Used); }

private:
    std::string& Text;
    std::size_t Used = 0;
};
} // namespace

bool TConverter::ReadParagraph(std::string& text) {
    text.clear();
    DigitRun.clear();
    const std::int32_t end = FindParagraphEnd(Pos);
    if (end < 0) {
        return false;
    }
    // The end byte as the document's last byte closes the last paragraph on its own.
    const std::int32_t step = end == DataSize - 1 ? 1 : TerminatorLength;
    bool sawCharacter = false;
    TTextCursor out(text);

    // The digits of a Farsi number are stored last digit first: write them in reverse.
    auto flushDigits = [&] {
        for (auto digit = DigitRun.rbegin(); digit != DigitRun.rend(); ++digit) {
            const TFastEntry& entry = FastMap[static_cast<std::uint8_t>(*digit)];
            std::memcpy(out.Reserve(sizeof entry.Bytes), entry.Bytes, sizeof entry.Bytes);
            out.Advance(entry.Length);
        }
        DigitRun.clear();
    };

    while (Pos < end) {
        const std::uint8_t b = Data[Pos++];
        if (b == EndByte) {
            // The document's text ends inside this paragraph: nothing of it is written.
            text.clear();
            DigitRun.clear();
            return false;
        }
        if (b == FontCode || b == ModeCode) {
            if (Pos == end) {
                break; // a code cut off by the paragraph end has no argument byte
            }
            const std::uint8_t argument = Data[Pos++];
            if (b == ModeCode) {
                FarsiMode = argument == FarsiModeByte;
                continue;
            }
            // Font numbers past the table act as a font without tags.
            static const TFontTag noTags{};
            const TFontTag& tag = argument < FontTags.size() ? FontTags[argument] : noTags;
            if (OpenTag != tag.Open) {
                out.Append(CloseTag);
                out.Append(tag.Open);
                OpenTag = tag.Open;
                CloseTag = tag.Close;
            }
            continue;
        }
        sawCharacter = true;
        if (!FarsiMode) {
            *out.Reserve(1) = static_cast<char>(b);
            out.Advance(1);
        } else if (IsDigit(b)) {
            DigitRun += static_cast<char>(b);
        } else {
            if (!DigitRun.empty()) {
                flushDigits();
            }
            const TFastEntry& entry = FastMap[b];
            std::memcpy(out.Reserve(sizeof entry.Bytes), entry.Bytes, sizeof entry.Bytes);
            out.Advance(entry.Length);
        }
    }

    Pos = end + step;
    // A style stays open into the next paragraph unless that one starts by choosing a font.
    std::string suffix;
    if (ClassifyLine(Pos) & FontCodeFirst) {
        suffix.swap(CloseTag);
    }
    if (!sawCharacter) {
        text.clear();
        DigitRun.clear();
        return true;
    }
    flushDigits();
    out.Append(suffix);
    out.Finish();
    return true;
}
