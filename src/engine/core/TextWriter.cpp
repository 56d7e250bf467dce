#include "TextWriter.h"

namespace parsetta::core {
namespace {

// A plain run's bytes as text: one paragraph is one line, so the controls that break a line
// (LF, CR, VT, FF) become a space each and the other controls (DEL too) are dropped; TAB stays.
// Every other byte is copied.
constexpr TCharTable PlainTextBytes() {
    TCharTable table{};
    for (int code = 0; code < 256; ++code) {
        const bool breaksLine = code >= '\n' && code <= '\r';
        const bool dropped = (code < 0x20 && code != '\t' && !breaksLine) || code == 0x7F;
        if (!dropped) {
            table[code].Bytes[0] = breaksLine ? ' ' : static_cast<char>(code);
            table[code].Length = 1;
        }
    }
    return table;
}

constexpr TCharTable PlainText = PlainTextBytes();

} // namespace

TTextWriter::TTextWriter(const TConvertOptions& options, TChunkedOutput& out)
    : Chars{&TextChars(options.FarsiYeh), &PlainText, &OneLook}, Out(out) {}

TParagraphSink TTextWriter::Paragraphs() {
    return {[](bool) {},     [this](std::string_view bytes) { Out.Append(bytes); },
            [](int, int) {}, [this] { Out.Append("\n"); },
            nullptr,         &Out};
}

} // namespace parsetta::core
