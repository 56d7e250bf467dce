// What a conversion writes: the one value every caller fills in for a job.
#pragma once

#include <string>
#include <string_view>

namespace parsetta {

enum class TOutputFormat {
    // The template's head, the paragraphs as HTML, the template's tail.
    Html,
    // UTF-8 text, one paragraph per line ended by LF, no tags, no numbers, no template.
    Text,
    // Editable documents: an OpenDocument text and a Word document, handed over as named parts
    // (see `ConvertParts`), no template.
    Odt,
    Docx,
};

// The digits of Farsi numbers: the character map's Arabic-Indic digits (U+0660-U+0669), the
// Extended Arabic-Indic digits that Persian is written with (U+06F0-U+06F9), or ASCII digits.
enum class TDigits { Arabic, Persian, Ascii };

// The code page of plain runs. AsIs copies their bytes into a page and reads them as UTF-8
// elsewhere; a code page decodes them into UTF-8 in every format.
enum class TPlainEncoding { AsIs, Windows1252, Iso8859_1, Iso8859_15, Cp437, Cp850 };

// The font of editable documents unless another is chosen: Windows has it with Persian glyphs,
// and LibreOffice and fontconfig stand DejaVu Sans (which has them too) in for it elsewhere.
inline constexpr const char* DefaultOfficeFont = "Tahoma";

struct TConvertOptions {
    // A number before each non-blank paragraph, or else "<p>" (HTML only).
    bool NumberParagraphs = true;
    // The Farsi form of YEH instead of the Arabic forms.
    bool FarsiYeh = false;
    // Keep the documents' font sizes as size tags (HTML only).
    bool FontSizes = false;
    TOutputFormat Format = TOutputFormat::Html;
    // Writes & < > " of plain runs as character references instead of copying them (HTML only).
    bool EscapePlainRuns = false;
    TDigits Digits = TDigits::Arabic;
    TPlainEncoding PlainEncoding = TPlainEncoding::AsIs;
    // The font that editable documents name in their default style (ODT and DOCX only).
    std::string Font = DefaultOfficeFont;
};

// What is wrong with `name` as `TConvertOptions::Font`, for a front end to refuse it with: "the
// name is empty", "the name is not valid UTF-8", or "the name holds a control character,
// U+FFFE or U+FFFF" (C0 and C1 controls, tab and DEL among them); empty when the name can be
// used. A name is refused rather than altered: a document naming a font that was never asked
// for would show another one without a word.
std::string FontNameProblem(std::string_view name);

} // namespace parsetta
