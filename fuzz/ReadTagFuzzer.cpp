// Fuzzes the settings file's reader: `ReadSettingsTag` (what `TForm1::ReadTag` runs) on any text,
// with the file's three tags and with a tag that the text itself names.
//
// Whatever the text, a value is trimmed and is a piece of the text; and a value written between
// its two markers, as the settings writer does, reads back trimmed whenever the value does not
// itself hold the closing marker.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "SettingsText.h"
#include <parsetta/Text.h>

namespace {

// Longest tag taken from the text.
constexpr std::size_t MaxNamedTag = 8;

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The first "<name>" in the text, as a tag; "TRD" when there is none.
std::string NamedTag(const std::string& text) {
    const auto open = text.find('<');
    const auto close = text.find('>', open);
    if (open == std::string::npos || close == std::string::npos || close - open - 1 > MaxNamedTag) {
        return "TRD";
    }
    return text.substr(open + 1, close - open - 1);
}

void CheckValueOf(const std::string& text, const std::string& tag) {
    const std::string value = ReadSettingsTag(text, tag);
    Require(parsetta::TrimText(value) == value, "a value is trimmed");
    Require(text.find(value) != std::string::npos, "a value is a piece of the text");
}

void CheckWrittenValue(const std::string& value, const std::string& tag) {
    const std::string open = "<" + tag + ">";
    const std::string close = "</" + tag + ">";
    // A second entry after the first is ignored.
    const std::string text = open + value + close + open + "second" + close;
    if (text.find(close) == open.size() + value.size()) {
        Require(ReadSettingsTag(text, tag) == parsetta::TrimText(value),
                "a written value reads back");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& tag :
         {std::string("TRD"), std::string("HTM"), std::string("CBS"), NamedTag(text)}) {
        CheckValueOf(text, tag);
        CheckWrittenValue(text, tag);
    }
    return 0;
}
