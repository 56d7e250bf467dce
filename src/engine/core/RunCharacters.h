// A paragraph's decoded bytes as characters, for the outputs that hold text and no markup of the
// page: the text and the editable documents.
#pragma once

#include <string>
#include <string_view>

#include "FontTable.h"
#include "XmlText.h"

namespace parsetta::core {

// The style of font number `font` in `styles`: none for `NoFont` and for numbers past the table.
inline TStyle StyleOfFont(const TFontStyles& styles, int font) {
    return font >= 0 && font < FontCount ? styles[font] : TStyle{};
}

// A Farsi run's bytes are UTF-8 already. A plain run's bytes are decoded as a browser decodes
// them in the page: as UTF-8, each invalid sequence one U+FFFD, a character split between writes
// put together, and one left unfinished invalid where the page has something else between (a
// Farsi character, a style's tag, the paragraph's end). Each takes an `emit(farsi, characters)`.
class TRunCharacters {
public:
    explicit TRunCharacters(TUtf8Cleaner cleaner) : Cleaner(cleaner) {}

    // Whether the bytes that follow are a Farsi run.
    void Run(bool farsi) { Farsi = farsi; }

    template <class TEmit> void Write(std::string_view bytes, TEmit&& emit) {
        if (Farsi) {
            Interrupt(emit);
            emit(true, bytes);
            return;
        }
        Cleaner.Clean(bytes, Cleaned);
        emit(false, std::string_view(Cleaned));
        Cleaned.clear();
    }

    // A style switch from `closed` to `opened`: the page writes a tag there unless neither shows.
    template <class TEmit> void Switch(TStyle closed, TStyle opened, TEmit&& emit) {
        if (closed.Kind != TStyleKind::None || opened.Kind != TStyleKind::None) {
            Interrupt(emit);
        }
    }

    // Something else comes between: a plain run's unfinished character ends as U+FFFD.
    template <class TEmit> void Interrupt(TEmit&& emit) {
        Cleaner.Interrupt(Cleaned);
        if (!Cleaned.empty()) {
            emit(false, std::string_view(Cleaned));
            Cleaned.clear();
        }
    }

private:
    TUtf8Cleaner Cleaner;
    std::string Cleaned;
    bool Farsi = true;
};

} // namespace parsetta::core
