// A font code's style switch: the one rule for it, followed wherever the decoder meets the code,
// between stretches or inside one on any path.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace parsetta::core {

// What a font number looks like, as a number: two fonts with the same look are one style, and a
// switch between them changes nothing. Look 0 shows nothing; fonts past the table have it.
using TFontLooks = std::array<std::uint8_t, 256>;

// No font: the style before any font code, or no style left to close.
inline constexpr int NoFont = -1;

// The longest style text that the decoder writes itself.
inline constexpr std::size_t MaxTagLength = 31;

// A style's text, copied whole (32 bytes) so that a switch costs two fixed copies.
struct TTagText {
    std::array<char, MaxTagLength> Bytes{};
    std::uint8_t Length = 0;
};
// One text per font number and one for `NoFont` (empty), at index font + 1.
using TTagTextsByFont = std::array<TTagText, 257>;
struct TInlineTags {
    TTagTextsByFont Open;
    TTagTextsByFont Close;
};

// Writes the close text of `closeFont` and the open text of `openFont` at `at`, which has room
// for both texts whole (64 bytes); returns the end of what was written.
inline char* WriteTags(const TInlineTags& tags, int closeFont, int openFont, char* at) {
    const TTagText& close = tags.Close[static_cast<std::size_t>(closeFont + 1)];
    const TTagText& open = tags.Open[static_cast<std::size_t>(openFont + 1)];
    std::memcpy(at, &close, sizeof close);
    at += close.Length;
    std::memcpy(at, &open, sizeof open);
    return at + open.Length;
}

// The fonts while a paragraph is decoded: the font chosen last and the one whose style is open,
// and whether a switch wrote something that shows.
struct TFontSwitch {
    const TFontLooks* Looks = nullptr;
    // The rendering's style texts, written by the decoder where a style switches. Without them,
    // a font code ends a stretch, and the decoder tells its writer of each switch; unless all
    // fonts look the same, when no font code switches and none needs a text.
    const TInlineTags* Tags = nullptr;
    int ChosenFont = NoFont;
    int OpenFont = NoFont;
    bool Shown = false;

    std::uint8_t LookOf(int font) const {
        return font == NoFont ? 0 : (*Looks)[static_cast<std::size_t>(font)];
    }
    // A font code with `font` as its argument: when its look differs from the chosen font's,
    // `OpenFont`'s style is to be closed and `font`'s opened, and this returns true having chosen
    // `font`; else the code changes nothing.
    bool Choose(std::uint8_t font, int& closeFont) {
        const std::uint8_t look = (*Looks)[font];
        if (look == LookOf(ChosenFont)) {
            return false;
        }
        closeFont = OpenFont;
        Shown = Shown || LookOf(OpenFont) != 0 || look != 0;
        ChosenFont = OpenFont = font;
        return true;
    }
    // A font code met where `Tags` are written: the switch's texts, if any, at `at` (room for 64
    // bytes); returns the end of what was written.
    char* Switch(std::uint8_t font, char* at) {
        int closeFont = NoFont;
        return Choose(font, closeFont) ? WriteTags(*Tags, closeFont, font, at) : at;
    }
};

} // namespace parsetta::core
