// The names of the choices that shape a document's characters, as every front end offers them.
#pragma once

#include <optional>
#include <string_view>

#include <parsetta/Options.h>

namespace parsetta {

struct TDigitsName {
    std::string_view Name;
    TDigits Value;
};
// In the order a front end lists them, the default first.
inline constexpr TDigitsName DigitsNames[] = {
    {"arabic", TDigits::Arabic},
    {"persian", TDigits::Persian},
    {"ascii", TDigits::Ascii},
};

// `name` as a choice of digits (exactly as listed); none for any other.
std::optional<TDigits> FindDigits(std::string_view name);

struct TPlainEncodingName {
    // The name as Python's codecs and iconv know the code page.
    std::string_view Name;
    TPlainEncoding Value;
};
// Every code page plain runs may be read in, as a front end lists them; AsIs has no name.
inline constexpr TPlainEncodingName PlainEncodingNames[] = {
    {"windows-1252", TPlainEncoding::Windows1252},
    {"iso-8859-1", TPlainEncoding::Iso8859_1},
    {"iso-8859-15", TPlainEncoding::Iso8859_15},
    {"cp437", TPlainEncoding::Cp437},
    {"cp850", TPlainEncoding::Cp850},
};

// `name` as a code page: a listed name or one of its usual other names (cp1252, latin-1, latin9,
// ibm437, ibm850, ...), in any letter case and with "_" for "-"; none for any other.
std::optional<TPlainEncoding> FindPlainEncoding(std::string_view name);

// The listed name of a code page; empty for AsIs.
std::string_view PlainEncodingName(TPlainEncoding encoding);

} // namespace parsetta
