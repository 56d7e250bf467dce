// The output formats, one row each: what every front end asks (the names users give, the
// output's extension, what a format takes and how the core hands it over) instead of writing
// its own copy. A new format is one row here and one writer.
#pragma once

#include <cstddef>
#include <string_view>

#include "Options.h"

namespace parsetta {

// The members of `TConvertOptions` that only some formats use.
enum class TFormatOption : unsigned {
    NumberParagraphs = 1,
    FarsiYeh = 2,
    FontSizes = 4,
    EscapePlainRuns = 8,
    Font = 16,
};

constexpr unsigned operator|(TFormatOption a, TFormatOption b) {
    return static_cast<unsigned>(a) | static_cast<unsigned>(b);
}
constexpr unsigned operator|(unsigned a, TFormatOption b) {
    return a | static_cast<unsigned>(b);
}

// How the core hands a format's output over.
enum class TDelivery {
    // One stream of bytes to a `TByteSink` (`ConvertBytes`).
    Streamed,
    // Named parts to a `TPartSink` (`ConvertParts`), packed into a zip container.
    Parts,
};

struct TFormatInfo {
    TOutputFormat Format;
    // What users call it: trd2html's --to, Python's to=, the page's choice.
    std::string_view Name;
    // Of the output's file name, without the dot.
    std::string_view Extension;
    // The output is the template's head, the paragraphs and the template's tail.
    bool TakesTemplate;
    // The `TFormatOption`s it uses; the others would be ignored.
    unsigned Options;
    TDelivery Delivery;
    // Of a whole output file (the page's downloads; ODT's own `mimetype` part).
    std::string_view MediaType;
    // Paragraph numbers unless the user asks otherwise: a page is read and cited by them, but
    // in a document meant for editing they would be a line "0", "1", ... before each paragraph.
    bool NumbersByDefault = false;

    constexpr bool Uses(TFormatOption option) const {
        return (Options & static_cast<unsigned>(option)) != 0;
    }
};

// In the order users are shown them; the first is the default of `TConvertOptions`.
inline constexpr TFormatInfo OutputFormats[] = {
    {TOutputFormat::Html, "html", "html", true,
     TFormatOption::NumberParagraphs | TFormatOption::FarsiYeh | TFormatOption::FontSizes |
         TFormatOption::EscapePlainRuns,
     TDelivery::Streamed, "text/html", true},
    {TOutputFormat::Text, "text", "txt", false, static_cast<unsigned>(TFormatOption::FarsiYeh),
     TDelivery::Streamed, "text/plain;charset=utf-8"},
    {TOutputFormat::Odt, "odt", "odt", false,
     TFormatOption::NumberParagraphs | TFormatOption::FarsiYeh | TFormatOption::FontSizes |
         TFormatOption::Font,
     TDelivery::Parts, "application/vnd.oasis.opendocument.text"},
    {TOutputFormat::Docx, "docx", "docx", false,
     TFormatOption::NumberParagraphs | TFormatOption::FarsiYeh | TFormatOption::FontSizes |
         TFormatOption::Font,
     TDelivery::Parts, "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
};

namespace detail {
constexpr bool RowsInEnumOrder() {
    for (std::size_t row = 0; row < std::size(OutputFormats); ++row) {
        if (static_cast<std::size_t>(OutputFormats[row].Format) != row) {
            return false;
        }
    }
    return true;
}
} // namespace detail
static_assert(detail::RowsInEnumOrder(), "row N of OutputFormats is TOutputFormat N");

constexpr const TFormatInfo& FormatInfo(TOutputFormat format) {
    return OutputFormats[static_cast<std::size_t>(format)];
}

// The format users call `name` (exactly, in lower case), or null.
constexpr const TFormatInfo* FormatNamed(std::string_view name) {
    for (const TFormatInfo& format : OutputFormats) {
        if (format.Name == name) {
            return &format;
        }
    }
    return nullptr;
}

} // namespace parsetta
