/*
 * Ties each argument and switch of trd2html to a field of TCliOptions, so that parsing the command
 * line fills the structure directly. AddCliOptions sets the job count's default, registers the
 * options with their help texts and value checks, and adds a callback that runs after parsing to
 * refuse combinations no single option can judge. The app keeps references to `options`, so that
 * object must outlive the parse. Every refusal is a CLI11 parse error, which main turns into the
 * usage exit status.
 */
#include "Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <thread>

namespace {

constexpr unsigned MaxJobs = 1024;

// Two opposite switches bound to one value.
struct TSwitchPair {
    CLI::Option* On;
    CLI::Option* Off;
};

// Both callbacks hold a reference to `value`, so it must still exist when the app parses. With
// neither switch given `value` stays as it was, so the "(default)" in the help texts has to agree
// with the field's initial value.
TSwitchPair AddSwitchPair(CLI::App& app, bool& value, const std::string& onName,
                          const std::string& onHelp, const std::string& offName,
                          const std::string& offHelp) {
    return {app.add_flag_callback(
                onName, [&value] { value = true; }, onHelp),
            app.add_flag_callback(
                offName, [&value] { value = false; }, offHelp)};
}

// Giving both of two contradicting options is refused rather than guessing which was meant.
void RefuseBoth(const CLI::Option* first, const CLI::Option* second) {
    // The bool keeps just one answer, so only the options' own counts can tell that both switches
    // were given.
    if (first->count() > 0 && second->count() > 0) {
        throw CLI::ValidationError(first->get_name() + " and " + second->get_name(),
                                   "cannot be given together");
    }
}

constexpr const char* Description =
    "Converts documents of the Tovarel word processor (.trd) into UTF-8 HTML pages.\n"
    "Each DOCUMENT becomes one HTML file: the template up to its <!- farsi -> marker,\n"
    "then the document's paragraphs, then the rest of the template.";

constexpr const char* Footer = R"(Output names:
  Without -o or -d, letter.trd gives letter.html next to it.
  With -d DIR it goes to DIR/letter.html (DIR is created when missing).

Examples:
  trd2html letter.trd
  trd2html -t page.htm -o letter.html letter.trd
  trd2html -o - letter.trd > letter.html
  trd2html -d html/ --farsi-yeh archive/*.trd

Exit status:
  0  every document was converted
  1  at least one document failed (each failure is named on standard error)
  2  the command line was wrong)";

} // namespace

void AddCliOptions(CLI::App& app, TCliOptions& options) {
    app.description(Description);
    app.footer(Footer);
    app.get_formatter()->column_width(30);

    // hardware_concurrency may return 0 when the number is unknown; the clamp makes that 1, leaves
    // 8 as 8 and cuts 4096 to 1024. This must come before the parse, which replaces it when -j is
    // given.
    options.Jobs = std::clamp(std::thread::hardware_concurrency(), 1u, MaxJobs);

    app.add_option("DOCUMENT", options.Documents, "TRD documents to convert")
        ->required()
        ->option_text("...");
    // ExistingFile is checked during the parse, so a missing template ends the run as a usage
    // error before any document is touched.
    app.add_option("-t,--template", options.TemplateFile,
                   "HTML template holding the marker <!- farsi -> (any letter case);\n"
                   "default: a built-in UTF-8, right-to-left Persian page")
        ->check(CLI::ExistingFile)
        ->option_text("FILE");
    CLI::Option* output = app.add_option("-o,--output", options.OutputFile,
                                         "Where the HTML goes (one DOCUMENT only);\n"
                                         "\"-\" writes it to standard output")
                              ->option_text("FILE");
    CLI::Option* outputDir =
        app.add_option("-d,--output-dir", options.OutputDir,
                       "Write each DOCUMENT's HTML into DIR, named as it would be\n"
                       "next to the document")
            ->option_text("DIR");

    const TSwitchPair numbers = AddSwitchPair(app, options.Convert.NumberParagraphs, "--numbers",
                                              "Number the paragraphs (default)", "--no-numbers",
                                              "Start each paragraph with <p> instead of a number");
    const TSwitchPair yeh =
        AddSwitchPair(app, options.Convert.FarsiYeh, "--farsi-yeh", "Write YEH in its Farsi form",
                      "--arabic-yeh", "Write YEH in its Arabic forms (default)");
    const TSwitchPair fontSize = AddSwitchPair(app, options.Convert.FontSizes, "--font-size",
                                               "Keep the documents' font sizes", "--no-font-size",
                                               "Leave font sizes out (default)");

    // The upper bound is the one the default is clamped to, so the default always passes the check
    // too: 0 and 1025 are refused, 1 and 1024 accepted.
    app.add_option("-j,--jobs", options.Jobs,
                   "Documents converted at once (default: the number of cores)")
        ->check(CLI::Range(1u, MaxJobs))
        ->option_text("N");
    app.add_flag("-q,--quiet", options.Quiet, "No progress bar and no summary; errors still show");

    app.set_version_flag("--version", std::string("trd2html ") + PARSETTA_VERSION,
                         "Print the version and exit");

    // This runs after AddCliOptions has returned, so the option pointers and pairs, which are
    // locals, are captured by copy, and only `options` by reference. By then the whole line has
    // been read, and the counts and the document list are final.
    app.final_callback([&options, output, outputDir, numbers, yeh, fontSize] {
        RefuseBoth(output, outputDir);
        RefuseBoth(numbers.On, numbers.Off);
        RefuseBoth(yeh.On, yeh.Off);
        RefuseBoth(fontSize.On, fontSize.Off);
        // One output file cannot hold several documents.
        if (output->count() > 0 && options.Documents.size() > 1) {
            throw CLI::ValidationError("--output",
                                       "takes one DOCUMENT only; use --output-dir for several");
        }
    });
}
