#include "TextWriter.h"

namespace parsetta::core {

TTextWriter::TTextWriter(const TConvertOptions& options, TChunkedOutput& out)
    : Chars{&TextChars(options.FarsiYeh), nullptr, &NoTags}, Out(out) {}

TParagraphSink TTextWriter::Paragraphs() {
    return {[](bool) {}, [this](std::string_view bytes) { Out.Append(bytes); },
            [this] { Out.Append("\n"); }};
}

} // namespace parsetta::core
