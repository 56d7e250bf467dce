// The editable documents' common writer: the decoded paragraphs turned into paragraphs of runs,
// each run one look and one direction, for the ODT and DOCX formats to write as XML.
#pragma once

#include <string>
#include <string_view>

#include <parsetta/Options.h>

#include "OfficeLook.h"
#include "ParagraphDecoder.h"
#include "RunCharacters.h"

namespace parsetta::core {

// What a format writes: paragraphs of runs of valid UTF-8 text that XML allows, unescaped.
class TOfficeFormat {
public:
    // A paragraph begins; `number` when it is a paragraph number's own line.
    virtual void BeginParagraph(bool number) = 0;
    // Text of one look; `farsi` for a Farsi (right-to-left) run, else a plain (Latin) one.
    virtual void Text(TLook look, bool farsi, std::string_view text) = 0;
    virtual void EndParagraph() = 0;
    // The document's text is over: the format writes the rest of its parts.
    virtual void Finish() = 0;

protected:
    ~TOfficeFormat() = default;
};

class TOfficeWriter {
public:
    TOfficeWriter(const TConvertOptions& options, const TFontStyles& styles, TOfficeFormat& format);

    const TRendering& Rendering() const { return Chars; }
    TParagraphSink Paragraphs();
    // A style left open by the last paragraph has nothing left to show.
    void Finish(int) { Format.Finish(); }

private:
    void Style(int closeFont, int openFont);
    // Writes characters of a run in the look of the place.
    void Text(bool farsi, std::string_view characters);

    TOfficeFormat& Format;
    bool NumberParagraphs;
    TFontStyles Styles;
    // The looks of the HTML tags, so that paragraphs count as blank where the page's do.
    TFontLooks Looks;
    TRendering Chars;
    TTagLooks TagLooks;
    TRunCharacters Characters{TUtf8Cleaner()};
    unsigned long Number = 0;
};

} // namespace parsetta::core
