// The command line of `parsetta`: `parsetta [FILE]`, plus --help and --version, read with Qt's
// parser (FILE itself: StartDocument.h).
#pragma once

#include <QString>
#include <string>
#include <vector>

struct TStartArguments {
    enum class TAction {
        OpenWindow, // start the window; `Documents` holds the FILE arguments, bytes as given
        Print,      // print `Text` (the help or the version) on standard output and end
        Refuse,     // print `Text` (what is wrong, and where to find help) on standard error
    };
    TAction Action = TAction::OpenWindow;
    QString Text;
    std::vector<std::string> Documents;
};

// Reads the program's arguments (the program's name first), bytes as the system gave them.
// Needs no application object, so that --help and --version work without a display. Qt's own
// options (-platform, -style...) are refused here: the application object takes them out of
// the arguments first.
TStartArguments ParseStartArguments(const std::vector<std::string>& arguments);
