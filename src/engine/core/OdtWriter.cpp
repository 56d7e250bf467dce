/*
 * Streams the document's text into content.xml as ODT markup, then adds the styles and the
 * manifest. Text gathers in Span, one span for each stretch of equal look, and moves to the part
 * when the look changes, the paragraph ends or the span grows long. Each look met is ticked in
 * UsedLooks, so the styles can only be written after the last text. The calls must run
 * BeginParagraph, Text as often as needed, EndParagraph, and Finish once at the end, since the end
 * tags are written without checking for a start.
 */
#include "OdtWriter.h"

#include <string_view>

namespace parsetta::core {
namespace {

constexpr std::string_view Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
// Shared by the root elements of content.xml and styles.xml. It ends without a space or a closing
// bracket, which the text appended after it supplies.
constexpr std::string_view Namespaces =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
    "office:version=\"1.3\"";
// Must stay equal to the media type of the root entry in Manifest, since both declare the type of
// the same package.
constexpr std::string_view MediaType = "application/vnd.oasis.opendocument.text";
constexpr std::string_view Manifest =
    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
    "manifest:version=\"1.3\">"
    "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.3\" "
    "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
    "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
    "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
    "</manifest:manifest>";
constexpr std::string_view NumberFont = "Courier New";

// The markup of the main part, each piece where the writer writes it and in its costs.
constexpr std::string_view ContentStart = "<office:document-content ";
// The end of the content's start tag, and the text's start.
constexpr std::string_view TextStart = "><office:body><office:text>";
constexpr std::string_view TextEnd = "</office:text></office:body></office:document-content>";
// In an ODF style name _20_ stands for a space. The name must match the one that Styles defines,
// or the number lines lose their font.
constexpr std::string_view NumberParagraphStart =
    "<text:p text:style-name=\"Paragraph_20_Number\">";
constexpr std::string_view ParagraphStart = "<text:p>";
constexpr std::string_view ParagraphEnd = "</text:p>";
constexpr std::string_view SpanStart = "<text:span text:style-name=\"";
constexpr std::string_view SpanStartEnd = "\">";
constexpr std::string_view SpanEnd = "</text:span>";
constexpr std::string_view Space = "<text:s/>";
constexpr std::string_view Tab = "<text:tab/>";

// The most a span's start and end can take.
constexpr std::size_t SpanMarkup =
    SpanStart.size() + MaxLookStyleNameSize + SpanStartEnd.size() + SpanEnd.size();

// Any remainder is written as .5, so this holds only for multiples of 5, as SizeInTenthPoints
// returns: 135 gives 13.5pt and 120 gives 12pt.
std::string Points(int tenths) {
    return std::to_string(tenths / 10) + (tenths % 10 != 0 ? ".5pt" : "pt");
}

} // namespace

TOdtFormat::TOdtFormat(const TConvertOptions& options, TPackageParts& parts) : Parts(parts) {
    // Front ends refuse a name `FontNameProblem` finds fault with; one given anyway still makes
    // a well-formed part.
    AppendEscaped(XmlCharacters(options.Font), Font);
    // The first entry, stored, so that its name and type sit at fixed places in the file.
    Parts.Part("mimetype", MediaType, false);
    // This part stays open until Finish. No other part may begin before then, because Append has
    // no notion of which part it writes to.
    Parts.Begin("content.xml");
    Parts.Append(Declaration);
    Parts.Append(ContentStart);
    Parts.Append(Namespaces);
    Parts.Append(TextStart);
}

void TOdtFormat::BeginParagraph(bool number) {
    Parts.Append(number ? NumberParagraphStart : ParagraphStart);
    // Set for each paragraph and not for each span, so a space that ends one look still makes a
    // space at the start of the next look an element.
    AfterSpace = true;
}

void TOdtFormat::Text(TLook look, bool, std::string_view text) {
    // Going on would close the current span and mark a look as used with no text to show for it.
    if (text.empty()) {
        return;
    }
    const int number = LookNumber(look);
    // Calls with an equal look go on in the same span, also across a change of direction, which is
    // why the cost of a run break is 0.
    if (InSpan && number != SpanLook) {
        CloseSpan();
    }
    if (!InSpan) {
        InSpan = true;
        SpanLook = number;
        // The index stays below LookCount for sizes up to 7: all four flags with size 7 give 15 +
        // 112 = 127.
        UsedLooks[number] = true;
        // Look 0 is the default look, whose text stands in the paragraph without a span. CloseSpan
        // makes the same test, so start and end tags stay paired.
        if (number != 0) {
            Span += SpanStart;
            Span += LookStyleName(number);
            Span += SpanStartEnd;
        }
    }
    // The bytes from here to i are not copied yet. A single space stays among them, so for a, two
    // spaces and b the first space is copied as it is and the second becomes an element.
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        std::string_view element;
        if (c == ' ') {
            if (!AfterSpace) {
                AfterSpace = true;
                continue;
            }
            element = Space;
        } else if (c == '\t') {
            element = Tab;
        } else {
            AfterSpace = false;
            continue;
        }
        // What was passed over goes out before the element that follows it, which keeps the text
        // in order.
        AppendEscaped(text.substr(from, i - from), Span);
        Span += element;
        AfterSpace = true;
        from = i + 1;
    }
    AppendEscaped(text.substr(from), Span);
    // A long span goes out in pieces, so that memory stays bounded.
    if (Span.size() >= (std::size_t{1} << 16)) {
        // Only the buffer is emptied: InSpan stays set, so the next text of this look goes on
        // without a second start tag.
        Parts.Append(Span);
        Span.clear();
    }
}

// To be called only while InSpan is set, because SpanLook keeps its last value afterwards and
// would add a stray end tag.
void TOdtFormat::CloseSpan() {
    if (SpanLook != 0) {
        Span += SpanEnd;
    }
    Parts.Append(Span);
    Span.clear();
    InSpan = false;
}

void TOdtFormat::EndParagraph() {
    if (InSpan) {
        CloseSpan();
    }
    Parts.Append(ParagraphEnd);
}

// The values follow the order of the fields in TPartCosts. SpanMarkup is 28 + 4 + 2 + 12 = 46
// bytes, so a paragraph with text adds at most 46 + 46 + 10 + 9 + 46 = 157.
const TPartCosts TOdtFormat::MainPartCosts = {
    Declaration.size() + ContentStart.size() + Namespaces.size() + TextStart.size() +
        TextEnd.size(),
    ParagraphStart.size() + ParagraphEnd.size(),
    NumberParagraphStart.size() + SpanMarkup + MaxNumberDigits + ParagraphEnd.size() + SpanMarkup,
    SpanMarkup,
    // A span is one look, whatever its runs.
    0,
    Space.size(),
    Tab.size(),
};

void TOdtFormat::Finish() {
    Parts.Append(TextEnd);
    Parts.End();
    Parts.Part("styles.xml", Styles());
    std::string manifest(Declaration);
    Parts.Part("META-INF/manifest.xml", manifest.append(Manifest));
}

// Right-to-left paragraphs aligned to the right, the font and the Persian language in the
// default style, so that no paragraph repeats them. Each look is a text style with the
// complex-script twin of every property, which Persian text uses.
std::string TOdtFormat::Styles() const {
    std::string styles(Declaration);
    styles += "<office:document-styles ";
    styles += Namespaces;
    // Font was escaped in the constructor and goes in as it is; escaping it again here would spoil
    // the name.
    styles += "><office:font-face-decls><style:font-face style:name=\"" + Font +
              "\" svg:font-family=\"&apos;" + Font +
              "&apos;\"/><style:font-face style:name=\"Courier New\" "
              "svg:font-family=\"&apos;Courier New&apos;\" style:font-pitch=\"fixed\"/>"
              "</office:font-face-decls><office:styles>"
              "<style:default-style style:family=\"paragraph\">"
              "<style:paragraph-properties fo:text-align=\"right\" style:writing-mode=\"rl-tb\"/>"
              "<style:text-properties style:font-name=\"" +
              Font + "\" fo:font-size=\"12pt\" style:font-name-complex=\"" + Font +
              "\" style:font-size-complex=\"12pt\" style:language-complex=\"fa\" "
              "style:country-complex=\"IR\"/></style:default-style>"
              "<style:style style:name=\"Standard\" style:family=\"paragraph\" "
              "style:class=\"text\"/>"
              "<style:style style:name=\"Paragraph_20_Number\" "
              "style:display-name=\"Paragraph Number\" style:family=\"paragraph\" "
              "style:parent-style-name=\"Standard\"><style:text-properties style:font-name=\"";
    styles += NumberFont;
    styles += "\" style:font-name-complex=\"";
    styles += NumberFont;
    styles += "\"/></style:style>";
    // Starts at 1, since look 0 never opens a span that would name a style.
    for (int number = 1; number < LookCount; ++number) {
        if (!UsedLooks[number]) {
            continue;
        }
        // Undoes LookNumber: 67 is 64 + 2 + 1, so size 4, italic and bold, written as 13.5pt.
        const TLook look = LookOfNumber(number);
        styles += "<style:style style:name=\"" + LookStyleName(number) +
                  "\" style:family=\"text\"><style:text-properties";
        if (look.Bold) {
            styles += " fo:font-weight=\"bold\" style:font-weight-complex=\"bold\"";
        }
        if (look.Italic) {
            styles += " fo:font-style=\"italic\" style:font-style-complex=\"italic\"";
        }
        if (look.Underline) {
            styles += " style:text-underline-style=\"solid\" style:text-underline-width=\"auto\" "
                      "style:text-underline-color=\"font-color\"";
        }
        if (look.Strike) {
            styles += " style:text-line-through-style=\"solid\"";
        }
        if (look.Size != 0) {
            const std::string size = Points(SizeInTenthPoints(look.Size));
            styles += " fo:font-size=\"" + size + "\" style:font-size-complex=\"" + size + "\"";
        }
        styles += "/></style:style>";
    }
    styles += "</office:styles></office:document-styles>";
    return styles;
}

} // namespace parsetta::core
