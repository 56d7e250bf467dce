#include "TextWriter.h"

#include "HtmlWriter.h"

namespace parsetta::core {

TTextWriter::TTextWriter(const TConvertOptions& options, const TFontStyles& styles,
                         TChunkedOutput& out)
    : Styles(styles), Looks(LooksOf(HtmlStyleTagTable(styles))), Chars{&TextChars(options.FarsiYeh),
                                                                       nullptr, &Looks},
      Out(out) {}

TParagraphSink TTextWriter::Paragraphs() {
    auto append = [this](bool, std::string_view characters) { Out.Append(characters); };
    TParagraphSink sink{[](bool) {},
                        [this, append](std::string_view bytes) { Characters.Write(bytes, append); },
                        [this, append](int closeFont, int openFont) {
                            Characters.Switch(StyleOfFont(Styles, closeFont),
                                              StyleOfFont(Styles, openFont), append);
                        },
                        [this, append] {
                            Characters.Interrupt(append);
                            Out.Append("\n");
                        }};
    sink.Run = [this](bool farsi) { Characters.Run(farsi); };
    return sink;
}

} // namespace parsetta::core
