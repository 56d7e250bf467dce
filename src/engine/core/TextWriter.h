// The plain-text output: valid UTF-8, one paragraph per line ended by LF, no markup at all, and
// no control character but TAB.
#pragma once

#include <string_view>

#include <parsetta/Options.h>

#include "ChunkedOutput.h"
#include "FontTable.h"
#include "ParagraphDecoder.h"
#include "RunCharacters.h"

namespace parsetta::core {

class TTextWriter {
public:
    TTextWriter(const TConvertOptions& options, const TFontStyles& styles, TChunkedOutput& out);

    const TRendering& Rendering() const { return Chars; }
    TParagraphSink Paragraphs();
    // Styles have no text: nothing is left open.
    void Finish(int) {}

private:
    // Styles have no text, but their switches end a plain run's unfinished character where the
    // page's tags do: the page's looks.
    TFontStyles Styles;
    TFontLooks Looks;
    TRendering Chars;
    TRunCharacters Characters{TUtf8Cleaner(false)};
    TChunkedOutput& Out;
};

} // namespace parsetta::core
