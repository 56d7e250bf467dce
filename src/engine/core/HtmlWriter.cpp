/*
 * Sets decoded paragraphs into an HTML page made from a template. Start writes the template up to
 * its marker and keeps the rest, the paragraphs then follow through the streaming interface, and
 * Finish closes the last style and writes the kept rest. Rendering hands out the character tables
 * and style tags chosen in the constructor. The character tables are built at compile time, the
 * tags at their first use.
 */
#include "HtmlWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include <parsetta/Text.h>

#include "CodePages.h"

namespace parsetta::core {
namespace {

// Keep this in lower case: FindMarker lowers only the page's letters before it compares, so a
// capital here would never match.
constexpr std::string_view Marker = "<!- farsi ->";
constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view ParagraphTag = "<p>\r\n";
// Around a paragraph's number.
constexpr std::string_view NumberOpen = "<br>\r\n<tt>";
constexpr std::string_view NumberClose = "</tt>\r\n<br>\r\n";

// `table` with the characters that HTML gives a meaning written as references.
constexpr TCharTable Escaped(TCharTable table) {
    struct TReference {
        char Character;
        std::string_view Text;
    };
    // The ampersand must stay first. Each reference begins with one, so if it were tested after
    // '<', the new "&lt;" would match again and turn into "&amp;".
    constexpr TReference references[] = {
        {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}};
    for (TCharEntry& entry : table) {
        // The four characters are ASCII, so only an entry of one byte can be one of them.
        if (entry.Length != 1) {
            continue;
        }
        for (const TReference& reference : references) {
            if (entry.Bytes[0] == reference.Character) {
                entry = TCharEntry{};
                for (std::size_t i = 0; i < reference.Text.size(); ++i) {
                    entry.Bytes[i] = reference.Text[i];
                }
                entry.Length = static_cast<std::uint8_t>(reference.Text.size());
            }
        }
    }
    return table;
}

constexpr TCharTable EveryByte() {
    TCharTable table{};
    for (int b = 0; b < 256; ++b) {
        table[b].Bytes[0] = static_cast<char>(b);
        table[b].Length = 1;
    }
    return table;
}

// Each table keeps the index of its source in TextCharTables, so CharTableIndex serves for both.
constexpr std::array<TCharTable, CharTableCount> HtmlCharTables = [] {
    std::array<TCharTable, CharTableCount> tables{};
    for (std::size_t i = 0; i < CharTableCount; ++i) {
        tables[i] = Escaped(TextCharTables[i]);
    }
    return tables;
}();
constexpr TCharTable HtmlPlainBytes = Escaped(EveryByte());

// Plain runs in each code page, as they are and escaped; AsIs's place stays empty.
constexpr std::array<std::array<TCharTable, 2>, PlainEncodingCount> HtmlCodePageChars = [] {
    std::array<std::array<TCharTable, 2>, PlainEncodingCount> tables{};
    for (std::size_t encoding = 1; encoding < PlainEncodingCount; ++encoding) {
        const TCharTable chars = CodePageChars(*UpperHalf(static_cast<TPlainEncoding>(encoding)));
        tables[encoding] = {chars, Escaped(chars)};
    }
    return tables;
}();

// The table of plain runs' bytes; none where they are copied as they are.
const TCharTable* HtmlPlainChars(const TConvertOptions& options) {
    if (options.PlainEncoding == TPlainEncoding::AsIs) {
        return options.EscapePlainRuns ? &HtmlPlainBytes : nullptr;
    }
    // AsIs has returned above, so its empty tables are not reached. The second index picks the
    // escaped table (1) or the one as it is (0).
    return &HtmlCodePageChars[static_cast<std::size_t>(options.PlainEncoding)]
                             [options.EscapePlainRuns ? 1 : 0];
}

// Position of the marker in `text` with ASCII letters compared in either case, or npos.
std::size_t FindMarker(std::string_view text) {
    for (std::size_t at = text.find('<'); at != std::string_view::npos;
         at = text.find('<', at + 1)) {
        // Fewer than the marker's 12 bytes are left, and any later '<' would have fewer still.
        if (text.size() - at < Marker.size()) {
            break;
        }
        std::size_t i = 0;
        while (i < Marker.size() && AsciiLower(text[at + i]) == Marker[i]) {
            ++i;
        }
        if (i == Marker.size()) {
            return at;
        }
    }
    return std::string_view::npos;
}

// The template as a page uses it: up to its first 0 byte, trimmed.
std::string_view PageOf(std::string_view templateText) {
    // Without a 0 byte, find gives npos and substr takes the whole text.
    return TrimText(templateText.substr(0, templateText.find('\0')));
}

// Every style's tags, made once: [kind][size step].
struct TTagTexts {
    std::string Open;
    std::string Close;
};
using TAllTags = std::array<std::array<TTagTexts, 8>, 6>;

TAllTags MakeAllTags() {
    struct TKindTags {
        const char* Open;
        const char* Close;
        // The closing text that goes with a size tag.
        const char* CloseSized;
    };
    // In the order of TStyleKind; "None" has no tags at any size.
    constexpr TKindTags kinds[] = {
        {"", "", ""},
        {"", "", "</font>"},
        {"<u>", "</u>", "</u></font>"},
        {"<b>", "</b>", "</b></font>"},
        {"<i>", "</i>", "</i></font>"},
        {"<s>", "</s>", "</s></font> "}, // strike-through, with its trailing space
    };
    TAllTags all;
    for (std::size_t kind = 0; kind < all.size(); ++kind) {
        for (std::size_t step = 0; step < all[kind].size(); ++step) {
            TTagTexts& tags = all[kind][step];
            // Step 0 and the kind None get no size tag. Otherwise the font tag goes around the
            // style tag: bold at step 3 opens with "<font size=+3><b>" and closes with
            // "</b></font>".
            if (step == 0 || kind == 0) {
                tags = {kinds[kind].Open, kinds[kind].Close};
            } else {
                tags = {"<font size=+" + std::to_string(step) + ">" + kinds[kind].Open,
                        kinds[kind].CloseSized};
            }
        }
    }
    return all;
}

} // namespace

// The table is made at the first call and kept until the program ends. The mask holds the step
// within the table's eight columns.
TStyleTags HtmlStyleTags(TStyle style) {
    static const TAllTags all = MakeAllTags();
    const TTagTexts& tags = all[static_cast<std::size_t>(style.Kind)][style.SizeStep & 7];
    return {tags.Open, tags.Close};
}

TStyleTagTable HtmlStyleTagTable(const TFontStyles& styles) {
    TStyleTagTable table;
    for (std::size_t font = 0; font < styles.size(); ++font) {
        table[font] = HtmlStyleTags(styles[font]);
    }
    return table;
}

const TCharTable& HtmlChars(bool farsiYeh, TDigits digits) {
    return HtmlCharTables[CharTableIndex(farsiYeh, digits)];
}

const TCharTable& EscapedPlainBytes() {
    return HtmlPlainBytes;
}

// Looks is made from Tags, and Chars holds pointers to both, so the members must stay declared in
// that order. A copied writer's Chars would still point into the object it was copied from.
THtmlWriter::THtmlWriter(const TConvertOptions& options, const TFontStyles& styles,
                         TChunkedOutput& out)
    : NumberParagraphs(options.NumberParagraphs), Tags(HtmlStyleTagTable(styles)),
      Looks(LooksOf(Tags)), Chars{&HtmlChars(options.FarsiYeh, options.Digits),
                                  HtmlPlainChars(options), &Looks, &Tags},
      Out(out) {}

TStyleTags THtmlWriter::TagsOf(int font) const {
    // Font numbers past the table have no tags.
    return font >= 0 && font < FontCount ? Tags[font] : TStyleTags{};
}

bool THtmlWriter::Start(std::string_view templateText) {
    const std::string_view page = PageOf(templateText);
    const std::size_t marker = FindMarker(page);
    if (marker == std::string_view::npos) {
        return false;
    }
    const std::size_t headEnd = marker + Marker.size();
    Out.Append(page.substr(0, headEnd));
    Out.Append(LineEnd);
    // Tail is a view, not a copy: the caller's template text must stay alive and unchanged until
    // Finish has written it.
    Tail = page.substr(headEnd);
    return true;
}

// Number starts at 0 and is only read here, so the first paragraph that is not blank is numbered
// 0. A blank paragraph gets the separator alone.
TParagraphOpening THtmlWriter::Opening(bool blank) const {
    TParagraphOpening opening;
    char* const begin = opening.Bytes.data();
    char* at = std::copy(Separator.begin(), Separator.end(), begin);
    if (!blank && NumberParagraphs) {
        at = std::copy(NumberOpen.begin(), NumberOpen.end(), at);
        at = std::to_chars(at, begin + opening.Bytes.size(), Number).ptr;
        at = std::copy(NumberClose.begin(), NumberClose.end(), at);
    } else if (!blank) {
        at = std::copy(ParagraphTag.begin(), ParagraphTag.end(), at);
    }
    // With a 64-bit number the longest opening is 2 + 10 + 20 + 13 = 45 bytes, so the length fits
    // in one byte.
    opening.Length = static_cast<std::uint8_t>(at - begin);
    return opening;
}

// Blank paragraphs do not use up a number. The separator is empty until the first paragraph ends,
// so line ends fall between paragraphs and none comes before the first.
void THtmlWriter::End(bool blank) {
    Number += blank ? 0 : 1;
    Separator = LineEnd;
}

// Call it after the last paragraph and a successful Start. The separator ends the last paragraph's
// line and is still empty if there was none; a font number outside the table closes nothing.
void THtmlWriter::Finish(int openFont) {
    Out.Append(TagsOf(openFont).Close);
    Out.Append(Separator);
    Out.Append(LineEnd);
    Out.Append(Tail);
    Out.Append(LineEnd);
}

} // namespace parsetta::core

namespace parsetta {

// Looks for the marker just as Start does, so true here means that Start will accept the same
// template.
bool TemplateHasMarker(std::string_view templateText) {
    return core::FindMarker(core::PageOf(templateText)) != std::string_view::npos;
}

} // namespace parsetta
