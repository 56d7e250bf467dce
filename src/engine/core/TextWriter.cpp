#include "TextWriter.h"

namespace parsetta::core {

TTextWriter::TTextWriter(const TConvertOptions& options, TChunkedOutput& out)
    : Chars{&TextChars(options.FarsiYeh), nullptr, &OneLook}, Out(out) {}

TParagraphSink TTextWriter::Paragraphs() {
    return {[](bool) {}, [this](std::string_view bytes) { Out.Append(bytes); }, [](int, int) {},
            [this] { Out.Append("\n"); }};
}

} // namespace parsetta::core
