/*
 * Writes a stream of paragraphs as the parts of a Word package. The constructor puts out the
 * content types and package relationships and opens the main part; each paragraph then comes as
 * BeginParagraph, some Text calls and EndParagraph, and Finish closes the main part. Neighbouring
 * texts with the same look and direction share one run, whose markup collects in Run until the run
 * closes or grows long. Text also notes in UsedLooks which looks occur, and the styles part
 * defines only those, so it is made after the last text.
 */
#include "DocxWriter.h"

#include <string_view>

namespace parsetta::core {
namespace {

constexpr std::string_view Declaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
constexpr std::string_view MainNamespace =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

// The "rels" default covers both relationship parts; the two overrides give the parts that need
// more than plain XML as their type. A part added to the package needs a matching entry here.
constexpr std::string_view ContentTypes =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "</Types>";
constexpr std::string_view PackageRelationships =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/officeDocument\" Target=\"word/document.xml\"/>"
    "</Relationships>";
// The target is relative to the folder of the main part, so "styles.xml" means word/styles.xml,
// while the package's own relationships above count from the root.
constexpr std::string_view DocumentRelationships =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/styles\" Target=\"styles.xml\"/>"
    "</Relationships>";

// The markup of the main part, each piece where the writer writes it and in its costs.
constexpr std::string_view DocumentStart = "<w:document ";
// The end of the document's start tag, and the body's start.
constexpr std::string_view BodyStart = "><w:body>";
constexpr std::string_view BodyEnd = "<w:sectPr/></w:body></w:document>";
// The style named here must keep the same id as the "ParagraphNumber" style that Styles defines.
constexpr std::string_view NumberParagraphStart =
    "<w:p><w:pPr><w:pStyle w:val=\"ParagraphNumber\"/></w:pPr>";
constexpr std::string_view ParagraphStart = "<w:p>";
constexpr std::string_view ParagraphEnd = "</w:p>";
constexpr std::string_view RunStart = "<w:r>";
constexpr std::string_view PropertiesStart = "<w:rPr>";
constexpr std::string_view StyleStart = "<w:rStyle w:val=\"";
constexpr std::string_view StyleEnd = "\"/>";
// This closes the properties as well, so a run takes either this or PropertiesEnd, not both.
constexpr std::string_view RightToLeftEnd = "<w:rtl/></w:rPr>";
constexpr std::string_view PropertiesEnd = "</w:rPr>";
// Without "preserve" a word processor may drop spaces at the ends of the text, and a run or a tab
// can split a line right beside a space.
constexpr std::string_view TextStart = "<w:t xml:space=\"preserve\">";
constexpr std::string_view TextEnd = "</w:t>";
constexpr std::string_view Tab = "<w:tab/>";
constexpr std::string_view RunEnd = "</w:r>";

// The most a run's start and end can take: a look's style and right to left.
constexpr std::size_t RunMarkup = RunStart.size() + PropertiesStart.size() + StyleStart.size() +
                                  MaxLookStyleNameSize + StyleEnd.size() + RightToLeftEnd.size() +
                                  TextStart.size() + TextEnd.size() + RunEnd.size();

// A readable name for the look's style in the word processor's list.
std::string LookName(TLook look) {
    std::string name;
    for (const auto& [on, word] :
         {std::pair{look.Bold, "Bold"}, std::pair{look.Italic, "Italic"},
          std::pair{look.Underline, "Underline"}, std::pair{look.Strike, "Strike"}}) {
        if (on) {
            name += name.empty() ? "" : " ";
            name += word;
        }
    }
    if (look.Size != 0) {
        const int tenths = SizeInTenthPoints(look.Size);
        name += name.empty() ? "" : " ";
        // Sizes come in whole or half points, so any remainder is written as ".5": 135 tenths
        // gives "13.5 pt", and with bold the name is "Bold 13.5 pt".
        name += std::to_string(tenths / 10) + (tenths % 10 != 0 ? ".5" : "") + " pt";
    }
    return name;
}

} // namespace

// Leaves word/document.xml open on return: what the other methods append goes into it until Finish
// ends it. `parts` is kept by reference and must outlive this object.
TDocxFormat::TDocxFormat(const TConvertOptions& options, TPackageParts& parts) : Parts(parts) {
    // Front ends refuse a name `FontNameProblem` finds fault with; one given anyway still makes
    // a well-formed part.
    AppendEscaped(XmlCharacters(options.Font), Font);
    std::string part(Declaration);
    Parts.Part("[Content_Types].xml", part.append(ContentTypes));
    // The append above changed `part` itself, so it starts again from the declaration.
    part = Declaration;
    Parts.Part("_rels/.rels", part.append(PackageRelationships));
    Parts.Begin("word/document.xml");
    Parts.Append(Declaration);
    Parts.Append(DocumentStart);
    Parts.Append(MainNamespace);
    Parts.Append(BodyStart);
}

// EndParagraph has closed any earlier run, so Run is empty here and the tag can go straight to the
// part without overtaking collected text.
void TDocxFormat::BeginParagraph(bool number) {
    Parts.Append(number ? NumberParagraphStart : ParagraphStart);
}

void TDocxFormat::Text(TLook look, bool farsi, std::string_view text) {
    // An empty text would otherwise open a run with nothing in it and mark its look as used.
    if (text.empty()) {
        return;
    }
    const int number = LookNumber(look);
    // RunLook and RunFarsi count only while a run is open; CloseRun leaves their old values, and
    // the next run sets them again.
    if (InRun && (number != RunLook || farsi != RunFarsi)) {
        CloseRun();
    }
    if (!InRun) {
        InRun = true;
        RunLook = number;
        RunFarsi = farsi;
        UsedLooks[number] = true;
        Run += RunStart;
        // Look 0 written left to right needs no properties at all, so its run is a bare start tag.
        if (number != 0 || farsi) {
            Run += PropertiesStart;
            if (number != 0) {
                Run += StyleStart;
                Run += LookStyleName(number);
                Run += StyleEnd;
            }
            Run += farsi ? RightToLeftEnd : PropertiesEnd;
        }
    }
    std::size_t from = 0;
    // The loop goes one step past the end and takes that place as a tab, which writes the last
    // piece. With "ab\tc", i = 2 writes "ab" and the tab element, and i = 4 writes "c" but no tab.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\t';
        if (c != '\t') {
            continue;
        }
        // A tab at the start, or two in a row, leaves an empty piece, which gets no text element.
        if (i > from) {
            if (!InText) {
                Run += TextStart;
                InText = true;
            }
            AppendEscaped(text.substr(from, i - from), Run);
        }
        if (i < text.size()) {
            // A tab is an element of the run, not part of its text, so the text element must end
            // first; the next piece opens a new one.
            if (InText) {
                Run += TextEnd;
                InText = false;
            }
            Run += Tab;
        }
        from = i + 1;
    }
    // A long run goes out in pieces, so that memory stays bounded.
    if (Run.size() >= (std::size_t{1} << 16)) {
        // The cut may fall inside an open text element. InRun and InText stay as they are, so the
        // next call carries on with the same run in an empty buffer.
        Parts.Append(Run);
        Run.clear();
    }
}

// Call it only while a run is open, as it writes the run's end tag without a test. The text
// element lies inside the run and so closes first.
void TDocxFormat::CloseRun() {
    if (InText) {
        Run += TextEnd;
        InText = false;
    }
    Run += RunEnd;
    Parts.Append(Run);
    Run.clear();
    InRun = false;
}

// A run cannot reach past its paragraph, so the next paragraph opens a new one even when the look
// stays the same.
void TDocxFormat::EndParagraph() {
    if (InRun) {
        CloseRun();
    }
    Parts.Append(ParagraphEnd);
}

// Made from the same constants that the methods append, so a change of markup carries over to the
// costs. The last entry, for a tab inside text, is 6 + 8 + 26 = 40 bytes.
const TPartCosts TDocxFormat::MainPartCosts = {
    Declaration.size() + DocumentStart.size() + MainNamespace.size() + BodyStart.size() +
        BodyEnd.size(),
    ParagraphStart.size() + ParagraphEnd.size(),
    NumberParagraphStart.size() + RunMarkup + MaxNumberDigits + ParagraphEnd.size() + RunMarkup,
    RunMarkup,
    RunMarkup,
    1,
    // The text's end before the tab, and its start again after it.
    TextEnd.size() + Tab.size() + TextStart.size(),
};

// Call it once, after the last EndParagraph. The main part ends before the next part is written,
// and UsedLooks is complete by the time Styles reads it.
void TDocxFormat::Finish() {
    Parts.Append(BodyEnd);
    Parts.End();
    Parts.Part("word/styles.xml", Styles());
    std::string part(Declaration);
    Parts.Part("word/_rels/document.xml.rels", part.append(DocumentRelationships));
}

// Right-to-left paragraphs and the Persian language in the defaults, so that no paragraph
// repeats them; without a "w:jc" a right-to-left paragraph starts at the right. Each look is a
// character style with the complex-script twin of every property, which Persian text uses.
std::string TDocxFormat::Styles() const {
    std::string styles(Declaration);
    styles += "<w:styles ";
    styles += MainNamespace;
    // The constructor has already escaped Font, so it goes into the attributes as it is. Word
    // sizes count half points: 24 is 12 pt.
    styles += "><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"" + Font + "\" w:hAnsi=\"" +
              Font + "\" w:eastAsia=\"" + Font + "\" w:cs=\"" + Font +
              "\"/><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>"
              "<w:lang w:val=\"en-US\" w:bidi=\"fa-IR\"/></w:rPr></w:rPrDefault>"
              "<w:pPrDefault><w:pPr><w:bidi/></w:pPr></w:pPrDefault></w:docDefaults>"
              "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
              "<w:name w:val=\"Normal\"/><w:qFormat/><w:pPr><w:bidi/></w:pPr></w:style>"
              "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"DefaultParagraphFont\">"
              "<w:name w:val=\"Default Paragraph Font\"/><w:uiPriority w:val=\"1\"/>"
              "<w:semiHidden/></w:style>"
              "<w:style w:type=\"paragraph\" w:styleId=\"ParagraphNumber\">"
              "<w:name w:val=\"Paragraph Number\"/><w:basedOn w:val=\"Normal\"/>"
              "<w:rPr><w:rFonts w:ascii=\"Courier New\" w:hAnsi=\"Courier New\" "
              "w:cs=\"Courier New\"/></w:rPr></w:style>";
    // Look 0 has no style, as Text writes no style reference for it. For the others, LookStyleName
    // gives the id both here and in Text, which ties each run to its definition.
    for (int number = 1; number < LookCount; ++number) {
        if (!UsedLooks[number]) {
            continue;
        }
        const TLook look = LookOfNumber(number);
        styles += "<w:style w:type=\"character\" w:customStyle=\"1\" w:styleId=\"" +
                  LookStyleName(number) + "\"><w:name w:val=\"" + LookName(look) +
                  "\"/><w:basedOn w:val=\"DefaultParagraphFont\"/><w:rPr>";
        // The properties follow the order that the schema sets for run properties, which is why
        // underline comes after the size. Keep that order when adding one.
        if (look.Bold) {
            styles += "<w:b/><w:bCs/>";
        }
        if (look.Italic) {
            styles += "<w:i/><w:iCs/>";
        }
        if (look.Strike) {
            styles += "<w:strike/>";
        }
        if (look.Size != 0) {
            // Tenths of a point divided by 5 are half points: 13.5 pt is 135 tenths and gives 27.
            const std::string half = std::to_string(SizeInTenthPoints(look.Size) / 5);
            styles += "<w:sz w:val=\"" + half + "\"/><w:szCs w:val=\"" + half + "\"/>";
        }
        if (look.Underline) {
            styles += "<w:u w:val=\"single\"/>";
        }
        styles += "</w:rPr></w:style>";
    }
    styles += "</w:styles>";
    return styles;
}

} // namespace parsetta::core
