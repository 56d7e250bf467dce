// How the fuzzers read their input bytes, and how the seed maker writes them.
//
// Each layout starts with a small fixed header and ends with the document, so that the
// mutations of the document's bytes keep their meaning. A header cut short reads as zeros, a
// length past the end takes what is there: every byte string is a valid input.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <parsetta/Options.h>

// The whole job: the options byte, the template's length (2 bytes, little-endian; its top two
// bits choose the text output and the escaping of plain runs, and both together an editable
// document: ODT, or DOCX when the template's first byte is odd), the template's bytes, then the
// document's bytes.
struct TJobInput {
    // Bits of the options byte.
    static constexpr std::uint8_t NumbersBit = 1;
    static constexpr std::uint8_t FarsiYehBit = 2;
    static constexpr std::uint8_t IgnoreFontSizeBit = 4;
    // When set, the output refuses every write from the one numbered by the options byte's
    // high four bits on (0 is the first), as a disk that fills up; when clear, those bits choose
    // the digits and the plain runs' code page.
    static constexpr std::uint8_t RefuseWritesBit = 8;

    // The top bits of the template's length.
    static constexpr std::uint16_t TextBit = 0x8000;
    static constexpr std::uint16_t EscapePlainBit = 0x4000;
    static constexpr std::uint16_t LengthBits = 0x3FFF;

    std::uint8_t Options = 0;
    bool Text = false;
    bool EscapePlain = false;
    // Both bits: the template's bytes only choose the format.
    bool Office() const { return Text && EscapePlain; }
    std::string_view Template;
    std::string_view Document;

    bool NumberParagraphs() const { return (Options & NumbersBit) != 0; }
    bool FarsiYeh() const { return (Options & FarsiYehBit) != 0; }
    bool IgnoreFontSize() const { return (Options & IgnoreFontSizeBit) != 0; }
    bool RefusesWrites() const { return (Options & RefuseWritesBit) != 0; }
    int FirstRefusedWrite() const { return Options >> 4; }
    // The engine's options that the input chooses.
    parsetta::TConvertOptions ConvertOptions() const;

    // The views point into `bytes`, which must outlive the result.
    static TJobInput Split(std::string_view bytes);
    // The inverse of `Split`, for templates shorter than 16 KiB.
    static std::string Join(std::uint8_t options, std::string_view templateText,
                            std::string_view document, bool text = false, bool escapePlain = false);
};

// The scanners on their own: the search pattern's length (1 to 4, from the low two bits) and
// 4 pattern bytes, the decoder's start (2 bytes), whether the decoder starts at the body
// instead (1 byte, low bit), six raw positions (2 bytes each), then the document's bytes.
struct TScannerInput {
    static constexpr std::size_t ProbeCount = 6;

    std::string_view Pattern;
    std::uint16_t DecoderStart = 0;
    bool DecoderFromBody = false;
    std::array<std::uint16_t, ProbeCount> Probes{};
    std::string_view Document;

    static TScannerInput Split(std::string_view bytes);
    static std::string Join(const TScannerInput& input);
};
