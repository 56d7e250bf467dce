// trd2html: converts Tovarel documents to HTML from the command line.
#include "CliOptions.h"
#include "ProcessStart.h"
#include "TerminalText.h"
#include "Trd2Html.h"
#include "UsageMessage.h"

#include <CLI/CLI.hpp>
#include <parsetta/Batch.h>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = StartProcess(argc, argv);
    std::vector<const char*> utf8Argv;
    for (const std::string& argument : arguments) {
        utf8Argv.push_back(argument.c_str());
    }
    parsetta::UseSmallThreadStacks();
    CLI::App app{"", "trd2html"};
    TCliOptions options;
    AddCliOptions(app, options);
    try {
        RefuseSingleDashLongOptions(
            app, std::vector<std::string>(arguments.begin() + 1, arguments.end()));
        app.parse(static_cast<int>(utf8Argv.size()), utf8Argv.data());
    } catch (const CLI::ParseError& error) {
        // --help and --version end here too, successfully. The parser's text goes out as every
        // other message does.
        std::ostringstream out;
        std::ostringstream err;
        const int status = app.exit(error, out, err);
        WriteText(stdout, out.str());
        WriteText(stderr, err.str());
        return status == 0 ? ExitAllConverted : ExitUsageError;
    }
    return RunTrd2Html(options);
}
