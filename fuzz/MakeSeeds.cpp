// Writes the fuzzers' seed corpora: small documents made with the test builder, each packed in
// the input layout of every fuzzer that reads documents, and a few settings texts.
//
//     make_fuzz_seeds OUT_DIR    writes OUT_DIR/<fuzzer>/<seed name>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "FuzzInputs.h"
#include "TrdBuilder.h"

namespace {

using TNamedBytes = std::pair<std::string, std::string>;

// Each entry is a seed name and its document's bytes; the name becomes part of the file names, so
// it must be unique here.
std::vector<TNamedBytes> Documents() {
    std::vector<TNamedBytes> documents;
    documents.emplace_back("farsi_digits_plain", TrdBuilder()
                                                     .Header()
                                                     .Farsi("سلام دنیا ")
                                                     .Digits("1384")
                                                     .Farsi("،")
                                                     .EndParagraph()
                                                     .FarsiOff()
                                                     .Plain("plain <b>&</b> text")
                                                     .FarsiOn()
                                                     .Farsi("پایان")
                                                     .End()
                                                     .TakeBytes());
    TrdBuilder fonts;
    fonts.Markers()
        .Font(700, TrdStyle::Bold)
        .Font(250, TrdStyle::Italic)
        .Font(2600, TrdStyle::Underline)
        .Font(500, TrdStyle::StrikeThrough)
        .Font(0x1FFF, 9, 9)
        .HeaderEnd();
    // The codes run from 0 to 8 and a later one is 200, while five Font calls are made above, so
    // the seed also selects numbers beyond those five.
    for (int font = 0; font < 9; ++font) {
        fonts.FontCode(static_cast<std::uint8_t>(font)).Farsi("کتاب ").Digits("42").EndParagraph();
    }
    fonts.Raw("  ").FontCode(4).Farsi("بود").EndParagraph().FontCode(200).Farsi("ب").End();
    documents.emplace_back("font_styles", fonts.TakeBytes());
    // Puts code bytes and mode changes right beside paragraph ends, with two ends in a row for an
    // empty paragraph. The bytes finish on EndParagraph and not on End, the other way a document
    // may close without being cut short.
    documents.emplace_back("codes_at_paragraph_ends", TrdBuilder()
                                                          .Header()
                                                          .Farsi("الف")
                                                          .Raw({0xFF})
                                                          .EndParagraph()
                                                          .Raw({0x0F})
                                                          .EndParagraph()
                                                          .EndParagraph()
                                                          .Mode(7)
                                                          .Plain("_EOF_")
                                                          .EndParagraph()
                                                          .Raw("   ")
                                                          .Raw({0x0F, 0x01, 0xFF, 0x03})
                                                          .Farsi("ی")
                                                          .EndParagraph()
                                                          .TakeBytes());
    // More text and a paragraph end follow the End call, so the seed covers bytes that lie behind
    // an end byte.
    documents.emplace_back("end_byte_inside", TrdBuilder()
                                                  .Header()
                                                  .Farsi("اول")
                                                  .EndParagraph()
                                                  .Farsi("دوم")
                                                  .End()
                                                  .Farsi("سوم")
                                                  .EndParagraph()
                                                  .TakeBytes());
    // Built without Header or Markers: eight plain letters stand where the other built documents
    // have their markers, before the 0x00 0x06 pair.
    documents.emplace_back(
        "no_markers",
        TrdBuilder().Raw("abcdefgh").Raw({0x00, 0x06}).Farsi("متن").End().TakeBytes());
    documents.emplace_back("not_a_document", "<html>no header end here</html>");
    return documents;
}

// The capitals seed needs trimming and a search that ignores case, and its second marker belongs
// to the tail since the first match counts. The no_marker text differs from a real marker by one
// hyphen at each end. The last one passes its length, 12 + 6 + 1 + 5 = 24, because a string built
// from the bare literal would stop at the 0 byte.
std::vector<TNamedBytes> Templates() {
    return {
        {"plain", "<html><body>\r\n<!- farsi ->\r\n</body></html>"},
        {"capitals_and_padding", "\r\n\t <HTML><!- FARSI -><p>tail <!- farsi -></HTML>\r\n\r\n"},
        {"no_marker", "<html><!-- farsi --></html>"},
        {"nul_inside", std::string("<!- farsi ->before\0after", 24)},
    };
}

// Covers tags in the written order, reordered, padded, closed before they open and in small
// letters. The length 14 counts the 0 byte between a and b, which the plain constructor would take
// as the end.
std::vector<TNamedBytes> SettingsTexts() {
    return {
        {"written",
         "<TRD>/home/user/docs/letter.trd</TRD>\r\n<HTM>/home/user/web/page.htm</HTM>\r\n"
         "<CBS>101</CBS>\r\n"},
        {"reordered_padded", "junk <CBS> 1 </CBS>\n<HTM>\t</HTM><TRD>name only</TRD>"},
        {"closing_first", "</TRD><TRD>x</TRD><trd>y</trd>"},
        {"nul_inside", std::string("<TRD>a\0b</TRD>", 14)},
    };
}

void WriteSeed(const std::filesystem::path& folder, const std::string& name,
               const std::string& bytes) {
    // Succeeds when the folder already exists, so every seed can ask for it without a check.
    std::filesystem::create_directories(folder);
    // Binary mode keeps the bytes as they are on platforms that translate line ends, and a seed of
    // the same name is replaced.
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    // The inputs packed below hold views into these strings, so both lists stay alive for the
    // whole loop.
    const std::vector<TNamedBytes> documents = Documents();
    const std::vector<TNamedBytes> templates = Templates();

    // One count runs through all job seeds: six documents with four templates and two editable
    // formats give 36, so the byte goes from 0 to 35. Values 8 to 15 refuse from the first write
    // and 24 to 31 from the second, as 24 >> 4 is 1. Adding or moving a document or template
    // shifts the options of the seeds after it.
    std::uint8_t options = 0;
    for (const auto& [documentName, document] : documents) {
        // Join's last two arguments keep their defaults here, so these seeds ask for HTML.
        for (const auto& [templateName, templateText] : templates) {
            // Walk the option bits over the seeds, refused writes included.
            WriteSeed(out / "convert_bytes_fuzzer", documentName + "-" + templateName,
                      TJobInput::Join(options++, templateText, document));
        }
        // The editable documents: both format bits, the template's first byte odd for DOCX.
        for (const auto& [format, chooser] : {std::pair{"odt", ""}, std::pair{"docx", "\x01"}}) {
            WriteSeed(out / "convert_bytes_fuzzer", documentName + "-" + format,
                      TJobInput::Join(options++, chooser, document, true, true));
        }
        TScannerInput scan;
        scan.Pattern = "\x1B\x59";
        // Half the size usually puts the decoder's start inside the content and not at a boundary.
        // The field has 16 bits, which is ample for documents this small.
        scan.DecoderStart = static_cast<std::uint16_t>(document.size() / 2);
        // The positions are deliberately out of ascending order, and 0xFFFF lies far past the end
        // of these documents.
        scan.Probes = {0, 3, 17, 40, 5, 0xFFFF};
        scan.Document = document;
        WriteSeed(out / "scanner_fuzzer", documentName + "-middle", TScannerInput::Join(scan));
        // Only this flag changes between the two seeds; the middle position stays in the bytes, so
        // a mutation that clears the low bit brings it back into use.
        scan.DecoderFromBody = true;
        WriteSeed(out / "scanner_fuzzer", documentName + "-body", TScannerInput::Join(scan));
    }
    // Settings texts are written as they are, with no header in front, and do not depend on the
    // documents, so they stay outside the loop.
    for (const auto& [name, text] : SettingsTexts()) {
        WriteSeed(out / "read_tag_fuzzer", name, text);
    }
    return 0;
}
