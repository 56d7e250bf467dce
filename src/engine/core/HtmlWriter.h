// The HTML output: character references, style tags, paragraph numbers and the page layout.
#pragma once

#include <string_view>

#include <parsetta/Options.h>

#include "ChunkedOutput.h"
#include "ParagraphDecoder.h"

namespace parsetta::core {

// The opening and closing tags of `style`: a size tag around a style tag, or either alone.
TStyleTags HtmlStyleTags(TStyle style);

// The table of `HtmlStyleTags` for every font.
TStyleTagTable HtmlStyleTagTable(const TFontStyles& styles);

// The character map with quotation marks, angle brackets and ampersands as references.
const TCharTable& HtmlChars(bool farsiYeh, TDigits digits = TDigits::Arabic);
// Every byte as itself, but & < > " as references.
const TCharTable& EscapedPlainBytes();

// The page: the template's head up to its marker, the paragraphs, the template's tail.
class THtmlWriter final : private TStreamedParagraphs {
public:
    THtmlWriter(const TConvertOptions& options, const TFontStyles& styles, TChunkedOutput& out);

    const TRendering& Rendering() const { return Chars; }
    // Writes the head of `templateText`; false, writing nothing, when it has no marker.
    bool Start(std::string_view templateText);
    TStreamedParagraphs& Paragraphs() { return *this; }
    // Closes the style of `openFont` left open by the last paragraph, then writes the tail.
    void Finish(int openFont);

private:
    TChunkedOutput& Output() override { return Out; }
    // The separator, then the number or tag of a paragraph that is not blank.
    TParagraphOpening Opening(bool blank) const override;
    void End(bool blank) override;
    TStyleTags TagsOf(int font) const;

    bool NumberParagraphs;
    TStyleTagTable Tags;
    TFontLooks Looks;
    TRendering Chars;
    TChunkedOutput& Out;
    std::string_view Tail;
    std::string_view Separator;
    unsigned long Number = 0;
};

} // namespace parsetta::core
