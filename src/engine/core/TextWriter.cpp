#include "TextWriter.h"

#include <array>

#include "CodePages.h"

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

// Plain runs in each code page: the lower half as above, the upper half as the code page's
// characters (an undefined byte U+FFFD). AsIs's place stays empty.
constexpr std::array<TCharTable, PlainEncodingCount> TextCodePageChars = [] {
    std::array<TCharTable, PlainEncodingCount> tables{};
    for (std::size_t encoding = 1; encoding < PlainEncodingCount; ++encoding) {
        TCharTable chars = CodePageChars(*UpperHalf(static_cast<TPlainEncoding>(encoding)));
        for (int byte = 0; byte < 0x80; ++byte) {
            chars[byte] = PlainText[byte];
        }
        tables[encoding] = chars;
    }
    return tables;
}();

const TCharTable& TextPlainChars(TPlainEncoding encoding) {
    return encoding == TPlainEncoding::AsIs ? PlainText
                                            : TextCodePageChars[static_cast<std::size_t>(encoding)];
}

} // namespace

TTextWriter::TTextWriter(const TConvertOptions& options, TChunkedOutput& out)
    : Chars{&TextChars(options.FarsiYeh, options.Digits), &TextPlainChars(options.PlainEncoding),
            &OneLook},
      Out(out) {}

TParagraphSink TTextWriter::Paragraphs() {
    return {[](bool) {},     [this](std::string_view bytes) { Out.Append(bytes); },
            [](int, int) {}, [this] { Out.Append("\n"); },
            nullptr,         &Out};
}

} // namespace parsetta::core
