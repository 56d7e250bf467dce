// The command line of `parsetta`: `parsetta [FILE]`, plus --help and --version.
//
// With FILE, the window starts with FILE chosen as the document, exactly as if it had been
// picked in the document dialog (so that a file manager can open a .trd file with the window).
#pragma once

#include <QString>
#include <string>
#include <vector>

class TForm1;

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

// Chooses the first of `documents` in `window` as a confirmed document dialog would; a relative
// path is taken from the working directory. A first document that is not an existing file, or
// whose name the document box cannot hold as it is (not valid UTF-8, or with leading or
// trailing bytes that the box's trimming would take away), is not chosen, and the documents
// after the first are ignored. Returns one line (bytes, names escaped) for standard error for
// each document not taken; empty when all went well.
std::vector<std::string> OpenStartDocument(TForm1& window,
                                           const std::vector<std::string>& documents);
