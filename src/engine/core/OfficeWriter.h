// The editable documents' common writer: the decoded paragraphs turned into paragraphs of runs,
// each run one look and one direction, for the ODT and DOCX formats to write as XML.
#pragma once

#include <string>
#include <string_view>

#include <parsetta/Options.h>

#include "OfficeLook.h"
#include "ParagraphDecoder.h"
#include "XmlText.h"

namespace parsetta::core {

// The most bytes that each thing in a document can add to a format's main part, so that its
// size can be bounded before anything is written (see `MainPartBound`).
struct TPartCosts {
    // The part's head and tail.
    std::size_t Fixed;
    // Each paragraph's start and end.
    std::size_t Paragraph;
    // What a paragraph with text adds: its number's paragraph, its first run.
    std::size_t ParagraphText;
    // A run or span ended and another begun, where a font code switches the look, and where a
    // mode code switches between Farsi and plain runs.
    std::size_t LookBreak;
    std::size_t RunBreak;
    // A space and a tab of the text, which the format may write as elements.
    std::size_t Space;
    std::size_t Tab;
};

// A paragraph number has at most this many digits: a document holds fewer than 2^31 bytes.
inline constexpr std::size_t MaxNumberDigits = 10;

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

class TOfficeWriter final : private TParagraphEvents {
public:
    TOfficeWriter(const TConvertOptions& options, const TFontStyles& styles, TOfficeFormat& format);

    const TRendering& Rendering() const { return Chars; }
    TParagraphEvents& Paragraphs() { return *this; }
    // A style left open by the last paragraph has nothing left to show.
    void Finish(int) { Format.Finish(); }

private:
    void Begin(bool blank) override;
    void Write(std::string_view bytes) override;
    void Style(int closeFont, int openFont) override;
    void Run(bool farsi) override { Farsi = farsi; }
    void End() override;
    TStyle StyleOf(int font) const;
    // Ends a plain run's unfinished character, as markup or a Farsi letter after it does.
    void Interrupt();

    TOfficeFormat& Format;
    bool NumberParagraphs;
    TFontStyles Styles;
    // The looks of the HTML tags, so that paragraphs count as blank where the page's do.
    TFontLooks Looks;
    TRendering Chars;
    TTagLooks TagLooks;
    TUtf8Cleaner Cleaner;
    std::string Cleaned;
    bool Farsi = true;
    unsigned long Number = 0;
};

} // namespace parsetta::core
