#include "OfficeWriter.h"

#include <charconv>

#include "HtmlWriter.h"

namespace parsetta::core {

TOfficeWriter::TOfficeWriter(const TConvertOptions& options, const TFontStyles& styles,
                             TOfficeFormat& format)
    : Format(format), NumberParagraphs(options.NumberParagraphs), Styles(styles),
      Looks(LooksOf(HtmlStyleTagTable(styles))), Chars{&TextChars(options.FarsiYeh), nullptr,
                                                       &Looks} {}

TParagraphSink TOfficeWriter::Paragraphs() {
    TParagraphSink sink{
        [this](bool blank) {
            if (!blank && NumberParagraphs) {
                // The page's "<tt>N</tt>" line, in the look of the text around it.
                char digits[24];
                const auto written = std::to_chars(digits, digits + sizeof digits, Number).ptr;
                Format.BeginParagraph(true);
                Format.Text(TagLooks.Look(), false,
                            {digits, static_cast<std::size_t>(written - digits)});
                Format.EndParagraph();
            } else if (!blank) {
                TagLooks.NewParagraph();
            }
            Number += blank ? 0 : 1;
            Format.BeginParagraph(false);
        },
        [this](std::string_view bytes) {
            Characters.Write(bytes,
                             [this](bool farsi, std::string_view text) { Text(farsi, text); });
        },
        [this](int closeFont, int openFont) { Style(closeFont, openFont); },
        [this] {
            Characters.Interrupt([this](bool farsi, std::string_view text) { Text(farsi, text); });
            Format.EndParagraph();
        }};
    sink.Run = [this](bool farsi) { Characters.Run(farsi); };
    return sink;
}

void TOfficeWriter::Style(int closeFont, int openFont) {
    const TStyle closed = StyleOfFont(Styles, closeFont);
    const TStyle opened = StyleOfFont(Styles, openFont);
    Characters.Switch(closed, opened,
                      [this](bool farsi, std::string_view text) { Text(farsi, text); });
    TagLooks.Close(closed);
    TagLooks.Open(opened);
}

void TOfficeWriter::Text(bool farsi, std::string_view characters) {
    Format.Text(TagLooks.Look(), farsi, characters);
}

} // namespace parsetta::core
