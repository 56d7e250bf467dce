// Decoding one paragraph of the document body into HTML text.
#include <algorithm>
#include <array>
#include <cstring>

#include "Converter.h"

namespace {
constexpr std::uint8_t EndByte = 0x1F;
constexpr std::uint8_t FontCode = 0xFF;
constexpr std::uint8_t ModeCode = 0x0F;
constexpr std::uint8_t FarsiModeByte = 1;
// Three terminator bytes and the end pair.
constexpr std::int32_t TerminatorLength = 5;

// The bytes that end a stretch of characters: the codes and the end byte, and in a Farsi run
// also the digits, which wait to be written in reverse.
constexpr std::array<bool, 256> StopBytes(bool farsiRun) {
    std::array<bool, 256> stops{};
    stops[EndByte] = stops[FontCode] = stops[ModeCode] = true;
    for (int digit = '0'; digit <= '9'; ++digit) {
        stops[digit] = farsiRun;
    }
    return stops;
}
constexpr std::array<bool, 256> FarsiRunStops = StopBytes(true);
constexpr std::array<bool, 256> PlainRunStops = StopBytes(false);

// A stretch is decoded with room for all of it set aside first; this bounds that room.
constexpr std::int32_t MaxStretch = 4096;

// Writes into a text through a raw cursor, growing it by doubling and never shrinking it, so
// that a stretch of characters needs one check for room and no string append per byte.
class TTextCursor {
public:
    explicit TTextCursor(std::string& room) : Room(room) {}

    // Room for `n` more bytes at the cursor.
    char* Reserve(std::size_t n) {
        if (Room.size() - Used < n) {
            Room.resize(std::max(Room.size() * 2, Used + n + 256));
        }
        return Room.data() + Used;
    }
    // Moves the cursor to `at`, inside the room that `Reserve` gave.
    void MoveTo(const char* at) { Used = static_cast<std::size_t>(at - Room.data()); }
    void Append(std::string_view bytes) {
        std::memcpy(Reserve(bytes.size()), bytes.data(), bytes.size());
        Used += bytes.size();
    }
    std::string_view Written() const { return {Room.data(), Used}; }

private:
    std::string& Room;
    std::size_t Used = 0;
};

std::string_view TagText(const char (&field)[25]) {
    return {field, ::strnlen(field, sizeof field)};
}
} // namespace

bool TConverter::ReadParagraph(std::string& text) {
    std::string_view decoded;
    const bool found = DecodeParagraph(decoded);
    text.assign(decoded);
    return found;
}

bool TConverter::DecodeParagraph(std::string_view& text) {
    text = {};
    DigitRun.clear();
    const std::int32_t end = FindParagraphEnd(Pos);
    if (end < 0) {
        return false;
    }
    // The end byte as the document's last byte closes the last paragraph on its own.
    const std::int32_t step = end == DataSize - 1 ? 1 : TerminatorLength;
    bool sawCharacter = false;
    TTextCursor out(Decoded);

    // Writes the map text of `code` at `at`, where the room holds a whole entry: the entry is
    // copied whole and the cursor moves past its text only, so what follows overwrites the rest.
    auto writeMapped = [this](char* at, std::uint8_t code) {
        const TFastEntry& entry = FastMap[code];
        std::memcpy(at, &entry, sizeof entry);
        return at + entry.Length;
    };
    // The digits of a Farsi number are stored last digit first: write them in reverse.
    auto flushDigits = [&] {
        char* at = out.Reserve(DigitRun.size() * sizeof(TFastEntry));
        for (auto digit = DigitRun.rbegin(); digit != DigitRun.rend(); ++digit) {
            at = writeMapped(at, static_cast<std::uint8_t>(*digit));
        }
        out.MoveTo(at);
        DigitRun.clear();
    };

    while (Pos < end) {
        const std::array<bool, 256>& stops = FarsiMode ? FarsiRunStops : PlainRunStops;
        if (!stops[Data[Pos]]) {
            // A stretch of characters, most of a document: each byte is looked at once.
            sawCharacter = true;
            const std::uint8_t* next = Data + Pos;
            const std::uint8_t* const last =
                Data + (end - Pos > MaxStretch ? Pos + MaxStretch : end);
            if (FarsiMode) {
                if (!DigitRun.empty()) {
                    flushDigits();
                }
                char* at = out.Reserve(static_cast<std::size_t>(last - next) * sizeof(TFastEntry));
                do {
                    at = writeMapped(at, *next);
                } while (++next < last && !stops[*next]);
                out.MoveTo(at);
            } else {
                const std::uint8_t* const first = next;
                next = std::find_if(next + 1, last, [&stops](std::uint8_t b) { return stops[b]; });
                out.Append(
                    {reinterpret_cast<const char*>(first), static_cast<std::size_t>(next - first)});
            }
            Pos = static_cast<std::int32_t>(next - Data);
            continue;
        }
        const std::uint8_t b = Data[Pos++];
        if (b == EndByte) {
            // The document's text ends inside this paragraph: nothing of it is written.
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
            const std::string_view open = TagText(tag.Open);
            if (OpenTag != open) {
                out.Append(CloseTag);
                out.Append(open);
                OpenTag = open;
                CloseTag = TagText(tag.Close);
            }
            continue;
        }
        // The only other byte that ends a stretch: a digit of a Farsi run.
        sawCharacter = true;
        DigitRun += static_cast<char>(b);
    }

    Pos = end + step;
    // A style stays open into the next paragraph unless that one starts by choosing a font.
    std::string suffix;
    if (ClassifyLine(Pos) & FontCodeFirst) {
        suffix.swap(CloseTag);
    }
    if (!sawCharacter) {
        DigitRun.clear();
        return true;
    }
    flushDigits();
    out.Append(suffix);
    text = out.Written();
    return true;
}
