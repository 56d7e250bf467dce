/*
 * Maps format names to the core's formats and lists them; lookup and listing walk the same table,
 * so a row added there reaches both.
 */
#include "Formats.h"

#include <utility>

namespace parsetta::python {

namespace {

// A new format of the core is one line here.
constexpr std::pair<std::string_view, TOutputFormat> Formats[] = {
    {"html", TOutputFormat::Html},
    {"text", TOutputFormat::Text},
    {"odt", TOutputFormat::Odt},
    {"docx", TOutputFormat::Docx},
};

} // namespace

std::optional<TOutputFormat> FormatNamed(std::string_view name) {
    for (const auto& [formatName, format] : Formats) {
        // The comparison is exact, so "html" is found and "HTML" gives nothing.
        if (formatName == name) {
            return format;
        }
    }
    return std::nullopt;
}

std::vector<std::string> FormatNames() {
    std::vector<std::string> names;
    for (const auto& entry : Formats) {
        names.emplace_back(entry.first);
    }
    return names;
}

} // namespace parsetta::python
