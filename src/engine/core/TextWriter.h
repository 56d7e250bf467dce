// The plain-text output: valid UTF-8, one paragraph per line ended by LF, no markup at all, and
// no control character but TAB.
#pragma once

#include <parsetta/Options.h>

#include "ChunkedOutput.h"
#include "FontTable.h"
#include "ParagraphDecoder.h"

namespace parsetta::core {

class TTextWriter final : private TStreamedParagraphs {
public:
    TTextWriter(const TConvertOptions& options, const TFontStyles& styles, TChunkedOutput& out);

    const TRendering& Rendering() const { return Chars; }
    TStreamedParagraphs& Paragraphs() { return *this; }
    // Styles have no text: nothing is left open.
    void Finish(int) {}

private:
    TChunkedOutput& Output() override { return Out; }
    // Nothing before a line.
    TParagraphOpening Opening(bool) const override { return {}; }
    void End(bool) override { Out.Append("\n"); }

    // Styles have no text, but where the page's tags are, a plain run's unfinished character
    // ends: the page's looks, with empty texts.
    TFontLooks Looks;
    TStyleTagTable NoTags{};
    TRendering Chars;
    TChunkedOutput& Out;
};

} // namespace parsetta::core
