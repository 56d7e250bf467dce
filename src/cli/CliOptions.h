// The command line of trd2html: what the user asked for, and the parser that fills it in.
#pragma once

#include <optional>
#include <string>

#include <parsetta/Options.h>
#include <vector>

namespace CLI {
class App;
}

struct TCliOptions {
    std::vector<std::string> Documents;
    // Empty means the built-in template.
    std::string TemplateFile;
    // The template file's content, read once when the command line is checked.
    std::optional<std::string> TemplateText;
    // "-" means standard output; empty means next to the document or in `OutputDir`.
    std::string OutputFile;
    // Empty means next to each document.
    std::string OutputDir;
    // Where the record of the run goes; empty for none.
    std::string ReportFile;
    // Paragraph numbers, YEH, font sizes, the escaping of plain runs and the output format of
    // every document.
    parsetta::TConvertOptions Convert;
    unsigned Jobs = 1;
    bool Quiet = false;
    // Converts only the documents whose output is missing or older than they are.
    bool Update = false;

    bool ToStandardOutput() const { return OutputFile == "-"; }
};

// Declares every option of trd2html on `app`, bound to `options`, with its default in place.
void AddCliOptions(CLI::App& app, TCliOptions& options);
