#include "TextWriter.h"

#include "HtmlWriter.h"

namespace parsetta::core {

TTextWriter::TTextWriter(const TConvertOptions& options, const TFontStyles& styles,
                         TChunkedOutput& out)
    : Looks(LooksOf(HtmlStyleTagTable(styles))), Chars{&TextChars(options.FarsiYeh), nullptr,
                                                       &Looks, &NoTags, true},
      Out(out) {}

TParagraphSink TTextWriter::Paragraphs() {
    return {[](bool) {},     [this](std::string_view bytes) { Out.Append(bytes); },
            [](int, int) {}, [this] { Out.Append("\n"); },
            nullptr,         &Out};
}

} // namespace parsetta::core
