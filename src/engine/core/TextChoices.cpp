/*
 * Maps the names of digit styles and plain-run encodings to their values, and encodings back to
 * names. Encoding names are folded before the lookup, while digit names must match exactly.
 */
#include <parsetta/TextChoices.h>

#include <parsetta/Text.h>

#include <string>

namespace parsetta {

std::optional<TDigits> FindDigits(std::string_view name) {
    for (const TDigitsName& digits : DigitsNames) {
        if (digits.Name == name) {
            return digits.Value;
        }
    }
    return std::nullopt;
}

namespace {

// Names are compared with a folded one, so an entry with a capital or an underscore would never
// match.
struct TAlias {
    std::string_view Name;
    TPlainEncoding Value;
};
// The other names Python's codecs and iconv accept for the listed code pages.
constexpr TAlias Aliases[] = {
    {"cp1252", TPlainEncoding::Windows1252}, {"iso8859-1", TPlainEncoding::Iso8859_1},
    {"latin-1", TPlainEncoding::Iso8859_1},  {"latin1", TPlainEncoding::Iso8859_1},
    {"l1", TPlainEncoding::Iso8859_1},       {"iso8859-15", TPlainEncoding::Iso8859_15},
    {"latin-9", TPlainEncoding::Iso8859_15}, {"latin9", TPlainEncoding::Iso8859_15},
    {"l9", TPlainEncoding::Iso8859_15},      {"ibm437", TPlainEncoding::Cp437},
    {"437", TPlainEncoding::Cp437},          {"ibm850", TPlainEncoding::Cp850},
    {"850", TPlainEncoding::Cp850},
};

// Makes spellings that differ in case or in '_' against '-' equal: "Latin_1" becomes "latin-1".
std::string Folded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        c = c == '_' ? '-' : AsciiLower(c);
    }
    return folded;
}

} // namespace

// The listed names are tried before the aliases; a name in neither gives no value.
std::optional<TPlainEncoding> FindPlainEncoding(std::string_view name) {
    const std::string folded = Folded(name);
    for (const TPlainEncodingName& encoding : PlainEncodingNames) {
        if (encoding.Name == folded) {
            return encoding.Value;
        }
    }
    for (const TAlias& alias : Aliases) {
        if (alias.Name == folded) {
            return alias.Value;
        }
    }
    return std::nullopt;
}

// Gives the listed name, never an alias, so "l1" comes back under the listed name of its encoding.
// A value that is not listed gives an empty view.
std::string_view PlainEncodingName(TPlainEncoding encoding) {
    for (const TPlainEncodingName& named : PlainEncodingNames) {
        if (named.Value == encoding) {
            return named.Name;
        }
    }
    return {};
}

} // namespace parsetta
