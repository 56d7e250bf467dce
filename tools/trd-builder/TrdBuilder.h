// Writes TRD documents from a readable description, so that a test reads like the document it
// converts:
//
//     const std::string doc = TrdBuilder()
//                                 .Markers()
//                                 .Font(700, TrdStyle::Bold) // font number 3
//                                 .HeaderEnd()
//                                 .Farsi("سلام ").Digits("12").EndParagraph()
//                                 .FontCode(3).FarsiOff().Plain("abc").End()
//                                 .TakeBytes();
//
// Every call appends to one byte string, so large documents are quick to write. The builder
// checks what it is given (unknown letters, bytes that would read as codes in a plain run) and
// throws std::invalid_argument, so that a mistake in a test's document fails loudly; `Raw`
// writes anything, for malformed documents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

enum class TrdStyle { Plain, Underline, Bold, Italic, StrikeThrough };

class TrdBuilder {
public:
    // The number a font code uses for the first font definition record of a document.
    static constexpr int FirstFontNumber = 3;
    // The three bytes in front of the paragraph end pair that `EndParagraph` writes by default.
    static constexpr std::string_view DefaultTerminator = "\x01\x02\x03";

    // The code of a Farsi run that gives `character`, or -1 when no code gives it. One code per
    // character; both YEH forms (U+064A, U+06CC) give the YEH code, and '"', '<' and '>' give the
    // codes whose output is the matching HTML character reference.
    static int FarsiCode(char32_t character);

    // Header: some filler and the three ESC 'C' markers, each followed by filler.
    TrdBuilder& Markers();
    // Filler and the header end pair 00 06: the body starts right after it (at `Size()`).
    TrdBuilder& HeaderEnd();
    // A header without font records: `Markers()` then `HeaderEnd()`. Custom headers are `Raw`.
    TrdBuilder& Header();

    // A font definition record, ESC 'Y', the size value as low byte then high byte (its high
    // 4 bits may be set, `size` up to 0xFFFF), and the style pair. Records get the numbers
    // 3, 4, ... in file order; `NextFontNumber()` tells the number of the next one. A size whose
    // bytes are 00 06 writes a header end pair, as it would in a real document.
    TrdBuilder& Font(int size, TrdStyle style = TrdStyle::Plain);
    TrdBuilder& Font(int size, std::uint8_t firstStyleByte, std::uint8_t secondStyleByte);
    int NextFontNumber() const { return NextFont; }

    // Paragraph text.
    // Persian/Arabic text in UTF-8, one code per character (see `FarsiCode`); digits are `Digits`.
    TrdBuilder& Farsi(std::string_view utf8);
    // Digits of a Farsi run in stored order, given as ASCII digits ("123" stores 31 32 33).
    TrdBuilder& Digits(std::string_view asciiDigits);
    // Bytes of a non-Farsi run, copied as they are. Refuses bytes that are codes (0F, 1F, FF)
    // and the pair 00 06; a run that needs them is `Raw`.
    TrdBuilder& Plain(std::string_view bytes);
    TrdBuilder& FontCode(std::uint8_t fontNumber); // FF n
    TrdBuilder& Mode(std::uint8_t modeByte);       // 0F m
    TrdBuilder& FarsiOn();                         // 0F 01
    TrdBuilder& FarsiOff();                        // 0F 00
    // The paragraph terminator: three bytes, then the paragraph end pair 00 06.
    TrdBuilder& EndParagraph(std::string_view threeBytes = DefaultTerminator);
    // The end byte 1F.
    TrdBuilder& End();
    // Any bytes, unchecked.
    TrdBuilder& Raw(std::string_view bytes);
    TrdBuilder& Raw(std::initializer_list<std::uint8_t> bytes);

    void Reserve(std::size_t capacity) { Document.reserve(capacity); }
    std::size_t Size() const { return Document.size(); }
    std::string Bytes() const { return Document; }
    // Moves the bytes out without copying them; the builder is empty afterwards.
    std::string TakeBytes();

private:
    TrdBuilder& Byte(std::uint8_t value);

    std::string Document;
    int NextFont = FirstFontNumber;
};
