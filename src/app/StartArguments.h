// The command line of `parsetta`: `parsetta [FILE]`, plus --help and --version (FILE itself:
// StartDocument.h). Read as bytes, the same on every system, so that each binding's entry
// answers alike.
#pragma once

#include <string>
#include <vector>

struct TStartArguments {
    enum class TAction {
        OpenWindow, // start the window; `Documents` holds the FILE arguments, bytes as given
        Print,      // print `Text` (the help or the version) on standard output and end
        Refuse,     // print `Text` (what is wrong, and where to find help) on standard error
    };
    TAction Action = TAction::OpenWindow;
    std::string Text;
    std::vector<std::string> Documents;
};

// Reads the program's arguments (the program's name first), bytes as the system gave them.
// Needs no toolkit, so that --help and --version work without a display. A toolkit's own
// options (Qt's -platform, -style...) are refused here: its application object takes them out
// of the arguments first.
//
// Options are "--name" or "-name" (one word, not a cluster of letters); "--" ends them, and "-"
// alone is a FILE. Any option other than -h, --help, -v and --version is refused, as is a value
// given to one of those ("--help=x").
TStartArguments ParseStartArguments(const std::vector<std::string>& arguments);
