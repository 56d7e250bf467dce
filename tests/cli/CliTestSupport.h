// Helpers of the trd2html tests: running the real program, and documents with a reference
// output taken from the engine itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <parsetta/Options.h>

struct TProcessResult {
    // The exit status, or -1 when the program did not exit normally (killed by a signal).
    int ExitStatus = -1;
    std::string Out;
    std::string Err;
};

// Runs the trd2html that the build made (or the program that the environment variable
// TRD2HTML_PROGRAM names), in `workDir`, with standard input empty.
TProcessResult RunTrd2Html(const std::vector<std::string>& args, const std::string& workDir);

// The same as the user "nobody" when the tests run as root, who reads and writes whatever the
// permission bits say; `workDir` and what the run reads or writes must be open to that user.
TProcessResult RunTrd2HtmlUnprivileged(const std::vector<std::string>& args,
                                       const std::string& workDir);

// The same with the limit of open files set to `soft` and `hard` (as `ulimit -Sn`, `-Hn`).
TProcessResult RunTrd2HtmlWithOpenFiles(const std::vector<std::string>& args,
                                        const std::string& workDir, std::uint64_t soft,
                                        std::uint64_t hard);

// The same with a terminal as standard input, output and error: everything the program wrote
// lands in `Out`, line ends as the terminal shows them ("\r\n").
TProcessResult RunTrd2HtmlOnTerminal(const std::vector<std::string>& args,
                                     const std::string& workDir);

// `path` as trd2html shows a path that it makes itself (a document found in a folder, an output
// in -d's folder): each "/" is the separator of the system it runs on, which the environment
// variable TRD2HTML_SEPARATOR names where that is not "/" (trd2html.exe's "\").
std::string MadePath(std::string path);

// A document of a few paragraphs with fonts of several sizes and styles, digits, YEH and a
// Latin run, so that every option of trd2html changes its HTML. Different `variant`s differ in
// text, in fonts and in the state their last paragraph leaves behind.
std::string MakeDocument(int variant);

// A small template with the marker in capitals, which must be found all the same.
inline constexpr std::string_view TestTemplate = "<html><body>\n<!- FARSI ->\n</body></html>\n";

// Paragraph numbers, YEH and font sizes first, so that a case reads {true, false, false}.
using TEngineOptions = parsetta::TConvertOptions;

// What the engine makes of `document` in memory: what trd2html must write.
std::string EngineOutput(std::string_view document, std::string_view templateText,
                         const TEngineOptions& options);
