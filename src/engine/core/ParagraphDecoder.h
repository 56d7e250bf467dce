// Decoding the document body one paragraph at a time, into the bytes a writer asks for.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CharTables.h"
#include "FontTable.h"
#include "MapStretch.h"
#include "Scanning.h"
#include "stretch/StretchPaths.h"

namespace parsetta::core {

// The texts a font code writes: `Close` of the style it ends, then `Open` of the new one.
struct TStyleTags {
    std::string_view Open;
    std::string_view Close;
};
using TStyleTagTable = std::array<TStyleTags, FontCount>;

// What a writer wants the decoded bytes to be.
struct TRendering {
    // The output of each code of a Farsi run.
    const TCharTable* FarsiChars = nullptr;
    // The output of each byte of a plain run; none copies the bytes as they are.
    const TCharTable* PlainChars = nullptr;
    // The tags of each font number.
    const TStyleTagTable* Tags = nullptr;
};

// What carries over from one paragraph to the next.
struct TDecoderState {
    std::int32_t Pos = 0;
    bool FarsiMode = true;
    // The open and close texts of the style chosen last, views of the rendering's tag texts;
    // `CloseTag` is emptied where a paragraph end closes the style.
    std::string_view OpenTag;
    std::string_view CloseTag;
    // A paragraph ended at an end byte: the document's text is over, and bytes after it are
    // never taken for a document cut short.
    bool TextEnded = false;
    // The last paragraph ran to the document's end without an end byte or paragraph end.
    bool CutShort = false;
};

// Receives one paragraph: `Begin` says whether its text is blank (no byte above 32, or no
// text), then `Write` gets its bytes in order, one or more times, then `End`.
struct TParagraphSink {
    std::function<void(bool blank)> Begin;
    std::function<void(std::string_view bytes)> Write;
    std::function<void()> End;
};

class TParagraphDecoder {
public:
    TParagraphDecoder(TDocumentBytes doc, const TRendering& rendering);

    // Decodes the paragraph at `state.Pos` to `sink` and moves `state.Pos` past it. Returns
    // false, giving the sink nothing, when the document has no further paragraph, or when an
    // end byte ends the document inside this paragraph (its text is dropped then).
    //
    // Bytes after the last paragraph end that reach the document's end without an end byte
    // are decoded as one last paragraph, and `state.CutShort` is set.
    bool Next(TDecoderState& state, const TParagraphSink& sink);

    TParagraphEnds& Ends() { return ParagraphEnds; }

private:
    struct TOutcome {
        bool MetEndByte = false;
        bool SawCharacter = false;
    };
    class TRoom;

    TOutcome DecodeParagraph(TDecoderState& state, std::int32_t end, std::int32_t step, TRoom& out);
    void WriteDigits(TRoom& out);

    TDocumentBytes Doc;
    TRendering Rendering;
    // The rendering's tables with the codes that end a stretch of each run marked.
    TStretchTable FarsiStretch;
    TStretchTable PlainStretch;
    // The inner loop on this processor.
    TMapStretch Stretch;
    TParagraphEnds ParagraphEnds;
    // The digits of a Farsi number met since it was last written, as stretches of the
    // document: they are written in reverse, and a number as long as the document costs no
    // more room than one stretch.
    std::vector<std::pair<std::int32_t, std::int32_t>> DigitRun;
    // Room to decode into; its size is its capacity.
    std::string Decoded;
};

} // namespace parsetta::core
