// What a conversion writes: the one value every caller fills in for a job.
#pragma once

namespace parsetta {

enum class TOutputFormat {
    // The template's head, the paragraphs as HTML, the template's tail.
    Html,
    // UTF-8 text, one paragraph per line ended by LF, no tags, no numbers, no template.
    Text,
};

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
};

} // namespace parsetta
