#include "TextWriter.h"

#include "CodePages.h"
#include "HtmlWriter.h"

namespace parsetta::core {

TTextWriter::TTextWriter(const TConvertOptions& options, const TFontStyles& styles,
                         TChunkedOutput& out)
    : Looks(LooksOf(HtmlStyleTagTable(styles))), Chars{&TextChars(options.FarsiYeh, options.Digits),
                                                       nullptr,
                                                       &Looks,
                                                       &NoTags,
                                                       true,
                                                       UpperHalf(options.PlainEncoding)},
      Out(out) {}

TParagraphSink TTextWriter::Paragraphs() {
    return {[](bool) {},     [this](std::string_view bytes) { Out.Append(bytes); },
            [](int, int) {}, [this] { Out.Append("\n"); },
            nullptr,         &Out};
}

} // namespace parsetta::core
