/*
 * Turns the paragraph decoder's events into text of one look for a TOfficeFormat. Style feeds font
 * switches to TagLooks, which tells the look of the text written next. Plain bytes pass through
 * Cleaner, which may hold back an unfinished character, so Interrupt has to run before anything
 * that ends the plain stretch.
 */
#include "OfficeWriter.h"

#include <charconv>

#include "HtmlWriter.h"

namespace parsetta::core {

TOfficeWriter::TOfficeWriter(const TConvertOptions& options, const TFontStyles& styles,
                             TOfficeFormat& format)
    : Format(format), NumberParagraphs(options.NumberParagraphs), Styles(styles),
      Looks(LooksOf(HtmlStyleTagTable(styles))), Chars{&TextChars(options.FarsiYeh, options.Digits),
                                                       nullptr, &Looks},
      Cleaner(true, UpperHalf(options.PlainEncoding)) {}

void TOfficeWriter::Begin(bool blank) {
    if (!blank && NumberParagraphs) {
        // The page's "<tt>N</tt>" line, in the look of the text around it.
        char digits[24];
        // No terminating null is written; the returned end gives the length.
        const auto written = std::to_chars(digits, digits + sizeof digits, Number).ptr;
        Format.BeginParagraph(true);
        Format.Text(TagLooks.Look(), false, {digits, static_cast<std::size_t>(written - digits)});
        Format.EndParagraph();
    } else if (!blank) {
        TagLooks.NewParagraph();
    }
    // Blank paragraphs take no number: text, blank, text are numbered 0 and 1.
    Number += blank ? 0 : 1;
    Format.BeginParagraph(false);
}

void TOfficeWriter::End() {
    Interrupt();
    Format.EndParagraph();
}

TStyle TOfficeWriter::StyleOf(int font) const {
    return font >= 0 && font < FontCount ? Styles[font] : TStyle{};
}

void TOfficeWriter::Style(int closeFont, int openFont) {
    const TStyle closed = StyleOf(closeFont);
    const TStyle opened = StyleOf(openFont);
    if (closed.Kind != TStyleKind::None || opened.Kind != TStyleKind::None) {
        // Comes before TagLooks changes, so that a character held back still gets the look it was
        // written in.
        Interrupt();
    }
    TagLooks.Close(closed);
    TagLooks.Open(opened);
}

void TOfficeWriter::Write(std::string_view bytes) {
    if (Farsi) {
        Interrupt();
        Format.Text(TagLooks.Look(), true, bytes);
        return;
    }
    Cleaner.Clean(bytes, Cleaned);
    Format.Text(TagLooks.Look(), false, Cleaned);
    Cleaned.clear();
}

void TOfficeWriter::Interrupt() {
    Cleaner.Interrupt(Cleaned);
    if (!Cleaned.empty()) {
        Format.Text(TagLooks.Look(), false, Cleaned);
        Cleaned.clear();
    }
}

} // namespace parsetta::core
