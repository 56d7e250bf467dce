/*
 * Builds the trd2html command line on a CLI11 app and leaves the outcome in a TCliOptions. For
 * each value given, CLI11 first runs the option's validator on the raw text and only then stores
 * it, directly or through a callback that looks the name up again. When all values are in, the
 * final callback judges what no single option can: combinations, defaults that hang on the output
 * format, and the template's content. Mistakes leave the parse as CLI11 errors, which UsageMessage
 * words. The name lists and phrases are built once at namespace scope from the library's tables,
 * so that the help, the validators and the error messages agree.
 */
#include "CliOptions.h"

#include "TerminalText.h"
#include "UsageMessage.h"
#include <parsetta/Batch.h>

#include <CLI/CLI.hpp>
#include <parsetta/Formats.h>
#include <parsetta/Report.h>
#include <parsetta/TextChoices.h>
#include <parsetta/Utf8Path.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Bounds the check of --jobs, its wording in messages and the default taken from the machine, so
// the three move together.
constexpr unsigned MaxJobs = 1024;

// CLI11 shows a switch pair as "--numbers,--no-numbers{false}"; the value in braces is its own
// business, and a reader (or help2man) only needs the two names.
class TSwitchPairFormatter : public CLI::Formatter {
public:
    // Overrides only how an option's names are shown in the help; parsing still sees the braces
    // and their value.
    std::string make_option_name(const CLI::Option* option, bool isPositional) const override {
        std::string name = CLI::Formatter::make_option_name(option, isPositional);
        // For "--numbers,--no-numbers{false}" the brace opens at 22 and closes at 28, so 28 + 1 -
        // 22 = 7 characters go, both braces included. The search starts over after each cut, since
        // a name may hold several such groups.
        for (std::size_t open; (open = name.find('{')) != std::string::npos;) {
            name.erase(open, name.find('}', open) + 1 - open);
        }
        return name;
    }
};

// An empty name (an unset variable in a script) would quietly mean "next to the document".
const CLI::Validator NotEmpty(
    [](const std::string& name) {
        // A CLI11 validator answers with the error text, and an empty string means the value is
        // accepted; the validators below follow the same convention.
        return name.empty() ? std::string("the name is empty") : std::string();
    },
    "");

// At namespace scope because the validator's lambda captures nothing, and the usage message needs
// the same phrase.
const std::string JobsWords = "a number of documents (1 to " + std::to_string(MaxJobs) + ")";

// A whole number from 1 to MaxJobs, in decimal digits alone.
const CLI::Validator DocumentCount(
    [](const std::string& text) {
        unsigned jobs = 0;
        // from_chars takes no leading space and no plus sign, and for an unsigned type no minus
        // sign either. It stops at the first character that is no digit, so "8x" parses as 8 but
        // leaves `end` short of the text's end.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
        // Both halves are needed: the error catches empty text and numbers too large for unsigned,
        // the end position catches trailing characters. The range test then turns away 0 and 1025.
        const bool whole = error == std::errc() && end == text.data() + text.size();
        return whole && jobs >= 1 && jobs <= MaxJobs ? std::string()
                                                     : text + " is not " + JobsWords;
    },
    "");

// A file that can be the template: one that exists and is no folder.
const CLI::Validator TemplateFile(
    [](const std::string& name) {
        std::error_code error;
        // The overload with an error code does not throw: a failure comes back as a status that
        // does not count as existing, and `error` keeps the reason for the message below.
        const std::filesystem::file_status status =
            std::filesystem::status(parsetta::Utf8Path(name), error);
        // Tested before existence, because a folder exists too and would otherwise pass. Anything
        // else that exists, a pipe for instance, is accepted here.
        if (std::filesystem::is_directory(status)) {
            return name + ": a folder, not a file";
        }
        // Covers a missing path and a status that could not be read. Only a denied permission is
        // told apart; every other reason reads as "no such file".
        if (!std::filesystem::exists(status)) {
            return name + (error == std::errc::permission_denied ? ": permission denied"
                                                                 : ": no such file");
        }
        return std::string();
    },
    "");
// A report is JSON Lines or CSV, as its name says.
const CLI::Validator ReportName(
    [](const std::string& name) {
        return parsetta::ReportFormatFor(name) ? std::string()
                                               : name + " is not a report file (.jsonl, .json or "
                                                        ".csv)";
    },
    "");

// A font name the editable documents' XML cannot hold as it is would be altered, or break them.
const CLI::Validator
    OfficeFontName([](const std::string& name) { return parsetta::FontNameProblem(name); }, "");

// Taken from the library's table, in its order, so a format added there appears in the help and in
// the error messages without a change here.
std::vector<std::string> FormatNames() {
    std::vector<std::string> names;
    for (const parsetta::TFormatInfo& format : parsetta::OutputFormats) {
        names.emplace_back(format.Name);
    }
    return names;
}

std::vector<std::string> DigitsNames() {
    std::vector<std::string> names;
    for (const parsetta::TDigitsName& digits : parsetta::DigitsNames) {
        names.emplace_back(digits.Name);
    }
    return names;
}

std::vector<std::string> PlainEncodingNames() {
    std::vector<std::string> names;
    for (const parsetta::TPlainEncodingName& encoding : parsetta::PlainEncodingNames) {
        names.emplace_back(encoding.Name);
    }
    return names;
}

// "odt and docx": `names` in a sentence, the last two joined by `conjunction`.
std::string InWords(const std::vector<std::string>& names, const std::string& conjunction) {
    // The first name gets no separator, the last one the conjunction, those between a comma: three
    // names with "or" give "a, b or c". The test for the first comes before the test for the last,
    // so a single name stands alone; no names give an empty string.
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        list += i == 0 ? "" : i + 1 == names.size() ? " " + conjunction + " " : ", ";
        list += names[i];
    }
    return list;
}

// The names of the formats that use `option`.
std::vector<std::string> FormatsUsing(parsetta::TFormatOption option) {
    // Lets a message name the formats an option is good for without listing them by hand.
    std::vector<std::string> names;
    for (const parsetta::TFormatInfo& format : parsetta::OutputFormats) {
        if (format.Uses(option)) {
            names.emplace_back(format.Name);
        }
    }
    return names;
}

// Serves both the validator's complaint about a wrong name and the usage message's words for what
// --to takes.
const std::string FormatWords = "a format (" + InWords(FormatNames(), "or") + ")";

const CLI::Validator FormatName(
    [](const std::string& name) {
        // Rejecting unknown names here is what lets the callback of --to use the lookup's pointer
        // without a null test.
        return parsetta::FormatNamed(name) != nullptr ? std::string()
                                                      : name + " is not " + FormatWords;
    },
    "");

const std::string DigitsWords = "a choice of digits (" + InWords(DigitsNames(), "or") + ")";

const CLI::Validator DigitsName(
    [](const std::string& name) {
        return parsetta::FindDigits(name) ? std::string() : name + " is not " + DigitsWords;
    },
    "");

const std::string PlainEncodingWords =
    "a code page of plain runs (" + InWords(PlainEncodingNames(), "or") + ")";

// A code page by any of the names Python's codecs and iconv know it by.
const CLI::Validator PlainEncodingName(
    [](const std::string& name) {
        return parsetta::FindPlainEncoding(name) ? std::string()
                                                 : name + " is not " + PlainEncodingWords;
    },
    "");

constexpr const char* Description =
    "Converts documents of the Tovarel word processor (.trd) into Unicode: UTF-8 HTML\n"
    "pages, text, or editable documents (ODT, DOCX).\n"
    "Each DOCUMENT becomes one HTML file: the template up to its <!- farsi -> marker,\n"
    "then the document's paragraphs, then the rest of the template. With --to text it\n"
    "becomes a UTF-8 text file instead, one paragraph a line; with --to odt or --to docx\n"
    "an OpenDocument text or a Word document. A FOLDER stands for every document in its\n"
    "tree.";

// Some of this text restates rules set elsewhere by hand, such as the last --to winning, which
// comes from its TakeLast policy. A change to such a rule has to be made here too.
constexpr const char* Footer = R"(Output names:
  Without -o or -d, letter.trd gives letter.html next to it (letter.txt with --to text,
  letter.odt and letter.docx with --to odt and --to docx).
  With -d DIR it goes to DIR/letter.html (DIR is created when missing).

Folders:
  A FOLDER stands for every *.trd in its tree, in any letter case (NOWRUZ.TRD),
  sorted by name; links to folders inside it are not followed. With -d DIR the
  tree is mirrored: archive/1370/a.trd gives DIR/1370/a.html. Without -d each
  page lands next to its document.

Switches:
  Of two opposite switches (--numbers and --no-numbers...), or of two --to, the
  last one given wins.

Examples:
  trd2html -d html/ archive/
      every document of the archive's tree, mirrored into html/
  trd2html letter.trd
      letter.html next to letter.trd, in the built-in page
  trd2html -t page.htm -o letter.html letter.trd
      your own page around the text
  trd2html -o - letter.trd > letter.html
      the page on standard output
  trd2html -d html/ --farsi-yeh 1370/*.trd
      some documents into html/, with the Farsi YEH
  trd2html --to text -o - letter.trd | grep -c .
      the text alone, one paragraph a line
  trd2html --update --report run.csv -d html/ archive/
      only new or changed documents; run.csv records every one of them

Exit status:
  0  every document was converted
  1  at least one document failed (each failure is named on standard error),
     a FOLDER could not be read or held no document, or the report could not
     be written
  2  the command line was wrong)";

} // namespace

// The callbacks keep a reference to `options` and pointers to options owned by `app`, so both must
// outlive the parse, not just this call.
void AddCliOptions(CLI::App& app, TCliOptions& options) {
    app.description(Description);
    app.footer(Footer);
    app.formatter(std::make_shared<TSwitchPairFormatter>());
    // Applies to the formatter installed on the line above; set earlier, the width would go to the
    // formatter that is being replaced.
    app.get_formatter()->column_width(30);
    app.failure_message([](const CLI::App* parser, const CLI::Error& error) {
        // Keyed by the long names of the options, so renaming an option means renaming it here.
        // The table is built once, on the first failure.
        static const TValueWords takes = {
            {"--template", "a template FILE"},
            {"--output", "a FILE, or - for standard output"},
            {"--output-dir", "a folder DIR"},
            {"--to", FormatWords},
            {"--font", "a font NAME"},
            {"--jobs", JobsWords},
            {"--report", "a report FILE (.jsonl, .json or .csv)"},
            {"--digits", DigitsWords},
            {"--plain-encoding", PlainEncodingWords},
        };
        return UsageMessage(*parser, error, takes);
    });

    // The number of cores may be reported as 0 when it cannot be told, hence the lower bound: 0
    // gives 1, 8 gives 8, 2000 gives 1024. It is set before parsing, and -j overwrites it only
    // when given.
    options.Jobs = std::clamp(std::thread::hardware_concurrency(), 1u, MaxJobs);

    app.add_option("DOCUMENT|FOLDER", options.Documents,
                   "TRD documents to convert, and folders whose trees hold them")
        ->required()
        ->option_text("...");
    // The pointer is kept because the final callback asks whether the option was given at all,
    // which the stored string does not say as plainly.
    CLI::Option* templateFile =
        app.add_option("-t,--template", options.TemplateFile,
                       "HTML template holding the marker <!- farsi -> (any letter case);\n"
                       "default: a built-in UTF-8, right-to-left Persian page")
            ->check(TemplateFile)
            ->option_text("FILE");
    CLI::Option* output = app.add_option("-o,--output", options.OutputFile,
                                         "Where the output goes (one DOCUMENT only);\n"
                                         "\"-\" writes it to standard output")
                              ->check(NotEmpty)
                              ->option_text("FILE");
    // Declared after -o because it needs that option's pointer. Exclusion works both ways in
    // CLI11, so giving both is an error in either order.
    app.add_option("-d,--output-dir", options.OutputDir,
                   "Write each DOCUMENT's output into DIR, named as it would be\n"
                   "next to the document; a FOLDER's tree is mirrored in DIR")
        ->check(NotEmpty)
        ->option_text("DIR")
        ->excludes(output);
    CLI::Option* format = app.add_option_function<std::string>(
                                 "--to",
                                 [&options](const std::string& name) {
                                     // The validator has already run on this name, so the lookup
                                     // finds it and the pointer is not null.
                                     options.Convert.Format = parsetta::FormatNamed(name)->Format;
                                 },
                                 "Output format: html (default); text: UTF-8, one\n"
                                 "paragraph a line, no tags, no numbers, no template;\n"
                                 "odt or docx: an editable document, no template")
                              ->check(FormatName)
                              // The last one given wins, as of the switch pairs below.
                              ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
                              ->option_text(CLI::detail::join(FormatNames(), "|"));

    // A switch and its opposite, "--on,!--off", set one value; CLI11 keeps the last one given,
    // so that a later switch overrides an earlier one (from an alias or a script's defaults).
    CLI::Option* numbers = app.add_flag("--numbers,!--no-numbers", options.Convert.NumberParagraphs,
                                        "Number the paragraphs (default in html), or start each\n"
                                        "paragraph with <p> instead (default in odt and docx)");
    app.add_flag("--farsi-yeh,!--arabic-yeh", options.Convert.FarsiYeh,
                 "Write YEH in its Farsi form, or in its Arabic forms\n(default)");
    app.add_flag("--font-size,!--no-font-size", options.Convert.FontSizes,
                 "Keep the documents' font sizes, or leave them out\n(default)");
    CLI::Option* escapePlain =
        app.add_flag("--escape-plain", options.Convert.EscapePlainRuns,
                     "Write & < > \" of plain (Latin) runs as references instead\n"
                     "of copying them as they are (HTML only)");

    app.add_option_function<std::string>(
           "--digits",
           [&options](const std::string& name) {
               // Dereferenced without a test because DigitsName has refused every name this lookup
               // does not find.
               options.Convert.Digits = *parsetta::FindDigits(name);
           },
           "The digits of Farsi numbers: arabic (U+0660-U+0669, the\n"
           "default), persian (U+06F0-U+06F9) or ascii")
        ->check(DigitsName)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
        ->option_text(CLI::detail::join(DigitsNames(), "|"));
    app.add_option_function<std::string>(
           "--plain-encoding",
           [&options](const std::string& name) {
               // Relies on PlainEncodingName in the same way: dropping that check would leave an
               // empty result to be dereferenced.
               options.Convert.PlainEncoding = *parsetta::FindPlainEncoding(name);
           },
           "The code page of plain (Latin) runs, decoded into UTF-8\n(" +
               CLI::detail::join(PlainEncodingNames(), ", ") +
               ");\ndefault: their bytes as they are (html), read as UTF-8\n"
               "(the others)")
        ->check(PlainEncodingName)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
        ->option_text("NAME");

    // Only the help text names the default font; without --font nothing here writes to
    // `Convert.Font`. Whether the chosen format uses a font at all is settled in the final
    // callback, as --to may come later on the line.
    CLI::Option* font =
        app.add_option("--font", options.Convert.Font,
                       std::string("The font of odt and docx documents (default: ") +
                           parsetta::DefaultOfficeFont + ");\nUTF-8 without control characters")
            ->check(OfficeFontName)
            ->option_text("NAME");

    app.add_option("-j,--jobs", options.Jobs,
                   "Documents converted at once (default: the number of cores)")
        ->check(DocumentCount)
        ->option_text("N");
    app.add_flag("--update", options.Update,
                 "Convert a document only when its output is missing or older\n"
                 "than the document or the template; the others are up to date");
    app.add_option("--report", options.ReportFile,
                   "Write a record of the run to FILE: one line per document (its\n"
                   "output, outcome, status, detail, sizes), JSON Lines for .jsonl\n"
                   "or .json, CSV for .csv")
        ->check(ReportName)
        ->option_text("FILE");
    app.add_flag("-q,--quiet", options.Quiet,
                 "No progress bar and no summary; failures and warnings still\nshow");

    // CLI11 answers --version by throwing out of the parse, so neither the required DOCUMENT nor
    // the final callback's checks get in its way.
    app.set_version_flag("--version", std::string("trd2html ") + PARSETTA_VERSION,
                         "Print the version and exit");

    // Runs after all values are stored, so the order of the arguments does not matter to these
    // checks. The option pointers are captured by value because the local variables are gone by
    // then. The first mistake found is thrown and ends the checks.
    app.final_callback([&options, output, templateFile, format, escapePlain, font, numbers] {
        // One output file cannot hold several documents.
        if (output->count() > 0 && options.Documents.size() > 1) {
            throw CLI::ValidationError("--output",
                                       "takes one DOCUMENT only; use --output-dir for several");
        }
        // Looking at the first argument is enough, since the check above has already refused more
        // than one together with -o.
        if (output->count() > 0 && !options.Documents.empty() &&
            parsetta::IsFolderArgument(options.Documents.front())) {
            throw CLI::ValidationError("--output",
                                       "takes one DOCUMENT, not a FOLDER; use --output-dir");
        }
        // Text and the editable documents have no page around them and nothing to escape (XML
        // is always escaped): these would silently do nothing.
        const parsetta::TFormatInfo& to = parsetta::FormatInfo(options.Convert.Format);
        // The default depends on the format, which is known only now. Either switch of the pair
        // counts, so an explicit --no-numbers is left alone as well.
        if (numbers->count() == 0) {
            options.Convert.NumberParagraphs = to.NumbersByDefault;
        }
        // Pairs each option with whether the chosen format has a use for it; another option of
        // this kind needs only a row here.
        const std::pair<const CLI::Option*, bool> htmlOnly[] = {
            {templateFile, to.TakesTemplate},
            {escapePlain, to.Uses(parsetta::TFormatOption::EscapePlainRuns)},
        };
        for (const auto& [option, applies] : htmlOnly) {
            if (option->count() > 0 && !applies) {
                // Shows the names as the user knows them: "-t page.htm --to odt" is told that
                // "--template and --to odt" cannot be given together. With --to repeated, the
                // value shown is the last one, the one in force.
                throw CLI::ValidationError(option->get_name() + " and " + format->get_name() + " " +
                                               format->as<std::string>(),
                                           "cannot be given together (HTML only)");
            }
        }
        // Read once, so that a template that cannot serve is one mistake, not one failure per
        // document.
        if (templateFile->count() > 0) {
            // A short-lived carrier for the loader, which reads the file and leaves its text in
            // `TemplateText`. By now a format that takes no template has been refused, so no file
            // is read in vain.
            parsetta::TBatchOptions batch;
            batch.Convert = options.Convert;
            batch.TemplateFile = options.TemplateFile;
            if (const auto problem = parsetta::LoadBatchTemplate(batch)) {
                // A missing marker has its own wording and is tested first; otherwise the loader's
                // detail is used, and the general phrase stands in when there is none.
                const std::string why = problem->Outcome == parsetta::TOutcome::NoMarker
                                            ? "has no <!- farsi -> marker"
                                        : problem->Detail.empty() ? "cannot be read"
                                                                  : problem->Detail;
                throw CLI::ValidationError(templateFile->get_name(),
                                           options.TemplateFile + ": " + why);
            }
            // Moved, not copied, as `batch` ends with this block. Without --template the optional
            // stays as it was.
            options.TemplateText = std::move(batch.TemplateText);
        }
        // Refused rather than ignored, and the message lists the formats from the table, so it
        // stays right when another format learns to use a font.
        if (font->count() > 0 && !to.Uses(parsetta::TFormatOption::Font)) {
            throw CLI::ValidationError(
                font->get_name(), "applies to " +
                                      InWords(FormatsUsing(parsetta::TFormatOption::Font), "and") +
                                      " only");
        }
        // A zip file poured onto a terminal is of no use to anyone and may leave it garbled.
        if (options.ToStandardOutput() && to.Delivery == parsetta::TDelivery::Parts &&
            IsTerminal(stdout)) {
            // The extension carries no dot of its own, so docx gives "letter.docx", a name the
            // user can copy from either suggested command. Redirected or piped output does not get
            // here.
            const std::string file = "letter." + std::string(to.Extension);
            throw CLI::ValidationError(output->get_name(),
                                       "- would write a " + std::string(to.Name) +
                                           " document, a binary file, onto the terminal; "
                                           "redirect standard output (-o - > " +
                                           file + ") or give the file's name (-o " + file + ")");
        }
    });
}
