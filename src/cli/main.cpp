// trd2html: converts Tovarel documents to HTML from the command line.
#include "CliOptions.h"
#include "Trd2Html.h"
#include "UsageMessage.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <parsetta/Batch.h>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // A reader that went away is a failed write to report, not a reason to die unheard.
    std::signal(SIGPIPE, SIG_IGN);
    parsetta::UseSmallThreadStacks();
    CLI::App app{"", "trd2html"};
    TCliOptions options;
    AddCliOptions(app, options);
    try {
        RefuseSingleDashLongOptions(app, std::vector<std::string>(argv + 1, argv + argc));
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help and --version end here too, successfully.
        return app.exit(error) == 0 ? ExitAllConverted : ExitUsageError;
    }
    return RunTrd2Html(options);
}
