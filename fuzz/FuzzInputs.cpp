/*
 * Turns flat fuzz input into the two structs of the fuzz harness and back. Each Split walks one
 * reader over a fixed header and gives whatever is left to the document, while each Join writes
 * the same fields in the same order, so a change to one side must be made to the other.
 * ConvertOptions then derives the engine's options from the split fields.
 */
#include "FuzzInputs.h"

#include <algorithm>

namespace {

// Reads a fixed header from the front of the input; past the input's end it reads zeros.
class THeaderReader {
public:
    explicit THeaderReader(std::string_view bytes) : Bytes(bytes) {}

    std::uint8_t Byte() {
        const std::uint8_t value = Bytes.empty() ? 0 : static_cast<std::uint8_t>(Bytes.front());
        // The min keeps the call defined on an empty view, where removing even one byte is not
        // allowed.
        Bytes.remove_prefix(std::min<std::size_t>(1, Bytes.size()));
        return value;
    }
    std::uint16_t Word() {
        // The low byte is read in its own statement because the operands of | have no fixed order
        // of evaluation.
        const std::uint16_t low = Byte();
        return static_cast<std::uint16_t>(low | Byte() << 8);
    }
    std::string_view Take(std::size_t n) {
        const std::string_view taken = Bytes.substr(0, std::min(n, Bytes.size()));
        Bytes.remove_prefix(taken.size());
        return taken;
    }
    std::string_view Rest() const { return Bytes; }

private:
    std::string_view Bytes;
};

void PutWord(std::string& bytes, std::uint16_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

constexpr std::size_t PatternField = 4;

} // namespace

TJobInput TJobInput::Split(std::string_view bytes) {
    THeaderReader reader(bytes);
    TJobInput input;
    input.Options = reader.Byte();
    const std::uint16_t lengthAndBits = reader.Word();
    input.Text = (lengthAndBits & TextBit) != 0;
    input.EscapePlain = (lengthAndBits & EscapePlainBit) != 0;
    input.Template = reader.Take(lengthAndBits & LengthBits);
    input.Document = reader.Rest();
    return input;
}

std::string TJobInput::Join(std::uint8_t options, std::string_view templateText,
                            std::string_view document, bool text, bool escapePlain) {
    std::string bytes(1, static_cast<char>(options));
    PutWord(bytes,
            static_cast<std::uint16_t>((templateText.size() & LengthBits) | (text ? TextBit : 0) |
                                       (escapePlain ? EscapePlainBit : 0)));
    bytes += templateText;
    bytes += document;
    return bytes;
}

parsetta::TConvertOptions TJobInput::ConvertOptions() const {
    parsetta::TConvertOptions options;
    options.NumberParagraphs = NumberParagraphs();
    options.FarsiYeh = FarsiYeh();
    options.FontSizes = !IgnoreFontSize();
    options.Format = Text ? parsetta::TOutputFormat::Text : parsetta::TOutputFormat::Html;
    options.EscapePlainRuns = EscapePlain;
    // The bits of the first refused write, when no write is refused, choose the digits and the
    // plain runs' code page, apart (a remainder of 6 alone would fix the digits by the code page).
    if (!RefusesWrites()) {
        // The choice runs from 0 to 15. Options 0xB0 gives 11, so digits 11 % 3 = 2 and code page
        // 11 / 3 = 3; code page 5 comes only from 15, with digits 0.
        const int choice = Options >> 4;
        options.Digits = static_cast<parsetta::TDigits>(choice % 3);
        options.PlainEncoding = static_cast<parsetta::TPlainEncoding>(choice / 3 % 6);
    }
    // This comes last because both bits set have already chosen Text and plain-run escaping above,
    // and both are replaced here.
    if (Office()) {
        const bool docx = !Template.empty() && (Template[0] & 1) != 0;
        options.Format = docx ? parsetta::TOutputFormat::Docx : parsetta::TOutputFormat::Odt;
        options.EscapePlainRuns = false;
    }
    return options;
}

TScannerInput TScannerInput::Split(std::string_view bytes) {
    THeaderReader reader(bytes);
    TScannerInput input;
    const std::size_t patternLength = 1 + (reader.Byte() & 3);
    // All four pattern bytes are consumed even when fewer are used, which keeps the later fields
    // at fixed offsets. A first byte of 6 gives length 3; a short input can leave the pattern
    // shorter, even empty.
    input.Pattern = reader.Take(PatternField).substr(0, patternLength);
    input.DecoderStart = reader.Word();
    input.DecoderFromBody = (reader.Byte() & 1) != 0;
    for (std::uint16_t& probe : input.Probes) {
        probe = reader.Word();
    }
    input.Document = reader.Rest();
    return input;
}

std::string TScannerInput::Join(const TScannerInput& input) {
    const std::string_view pattern = input.Pattern.substr(0, PatternField);
    // The length is stored less one, so an empty pattern is written as 0 and reads back as a
    // single zero byte.
    std::string bytes(1, static_cast<char>(pattern.empty() ? 0 : pattern.size() - 1));
    bytes += pattern;
    // Pads the pattern field to four bytes: with a two-byte pattern the size goes from 3 to 5.
    bytes.resize(bytes.size() + PatternField - pattern.size(), '\0');
    PutWord(bytes, input.DecoderStart);
    bytes += static_cast<char>(input.DecoderFromBody ? 1 : 0);
    for (const std::uint16_t probe : input.Probes) {
        PutWord(bytes, probe);
    }
    bytes += input.Document;
    return bytes;
}
