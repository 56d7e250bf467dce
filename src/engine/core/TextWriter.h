// The plain-text output: UTF-8, one paragraph per line ended by LF, no markup at all, and no
// control character but TAB.
#pragma once

#include <string_view>

#include <parsetta/Options.h>

#include "ChunkedOutput.h"
#include "ParagraphDecoder.h"

namespace parsetta::core {

class TTextWriter {
public:
    TTextWriter(const TConvertOptions& options, TChunkedOutput& out);

    const TRendering& Rendering() const { return Chars; }
    TParagraphSink Paragraphs();
    // Styles have no text: nothing is left open.
    void Finish(int) {}

private:
    // Fonts only change the look, which text has not: every font looks the same.
    TFontLooks OneLook{};
    TRendering Chars;
    TChunkedOutput& Out;
};

} // namespace parsetta::core
